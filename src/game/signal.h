#pragma once
// A typed observer list: every handler runs at once, in connection order.

#include <functional>
#include <utility>
#include <vector>

namespace brassvale {

template <typename... Args>
class Signal {
  public:
    using Handler = std::function<void(Args...)>;

    void connect(Handler handler) { handlers_.push_back(std::move(handler)); }

    // Runs every handler now. Handlers connected while it runs wait for the next one.
    void fire(Args... args) const {
        const size_t n = handlers_.size();
        for (size_t i = 0; i < n; ++i)
            handlers_[i](args...);
    }

    size_t handler_count() const { return handlers_.size(); }

  private:
    std::vector<Handler> handlers_;
};

}  // namespace brassvale
