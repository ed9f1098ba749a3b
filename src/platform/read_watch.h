#pragma once
// Descriptors that seldom have anything to read (the pipe a termination signal writes into, the
// socket a later start knocks on), watched on a thread of their own. Watched by the frame
// thread's event loop, every wait between two frames would poll them as well, and each one
// polled adds to that wait and to the wake-up that ends it, sixty times a second.

#include <functional>
#include <memory>

class QObject;

namespace brassvale {

class ReadWatch {
  public:
    // From now on, each time fd has something to read (or is closed at the other end), `ready`
    // runs on the thread of `context`, from its event loop. `ready` should read all there is:
    // the descriptor is watched again once it has returned. fd must stay open while this lives.
    // Where no thread can be started, the context thread's event loop watches fd itself.
    ReadWatch(int fd, QObject* context, std::function<void()> ready);
    // Once this returns, `ready` is not called again.
    ~ReadWatch();
    ReadWatch(const ReadWatch&) = delete;
    ReadWatch& operator=(const ReadWatch&) = delete;

    // Whether the descriptor is watched on the thread of its own (for tests).
    bool on_own_thread() const;

    // What the watching thread shares with the watch; defined with it.
    struct Entry;

  private:
    std::shared_ptr<Entry> entry_;
};

}  // namespace brassvale
