#pragma once
// Helpers the tabs share for their row texts and looks. Row texts are formatted into fixed
// buffers and handed to set_text_utf8, which converts them only when they differ from what is
// shown: an unchanged refresh allocates nothing.

#include <QWidget>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "fmt/fmt.h"
#include "screen/frame/main.h"

namespace brassvale::rows {

// A text of a few words and numbers; every text of a row is short.
using Line = std::array<char, 192>;

// printf into buf, cut to its size.
template <typename... Args>
std::string_view print(Line& buf, const char* format, Args... args) {
    const int n = std::snprintf(buf.data(), buf.size(), format, args...);
    if (n < 0) return {};
    return {buf.data(), std::min(static_cast<size_t>(n), buf.size() - 1)};
}

// printf into one shared buffer, for a text that is handed on at once.
__attribute__((format(printf, 1, 2))) inline std::string_view line(const char* format, ...) {
    static char buf[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    if (n < 0) return {};
    return {buf, std::min(static_cast<size_t>(n), sizeof buf - 1)};
}

// A number's text, formatted again only when the number or the player's notation changes: a
// refresh of a row whose figures stand still formats nothing.
class NumText {
  public:
    template <typename Format>
    const char* of(double v, Format format) {
        // Compared bit for bit, so that a NaN is formatted once too.
        const Fmt::Notation notation = Fmt::notation();
        if (!known_ || std::memcmp(&v, &value_, sizeof v) != 0 || notation != notation_) {
            value_ = v;
            notation_ = notation;
            known_ = true;
            text_ = format(v);
        }
        return text_.c_str();
    }

  private:
    double value_ = 0;
    Fmt::Notation notation_{};
    bool known_ = false;
    std::string text_;
};

// For printf's %lld.
inline long long ll(int64_t v) {
    return static_cast<long long>(v);
}

// A factor as a decimal number that always shows a decimal point: 15 reads "15.0", 1.6 "1.6".
inline std::string decimal(double v) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) return "0.0";
    std::string s(buf, end);
    if (s.find_first_of(".eEni") == std::string::npos) s += ".0";
    return s;
}

// Shows or hides a widget only when that changes, so that a steady refresh lays nothing out.
inline void set_shown(QWidget* w, bool show) {
    if (w->isHidden() == show) w->setVisible(show);
}

// Keeps a row's texts together, centred beside the icon, when the icon is the taller.
inline void centre_texts(RowFrame& f) {
    f.column->insertStretch(0, 1);
    f.column->addStretch(1);
}

// The look of a switch or an option: the same fill whether or not the pointer is over it,
// darker while pressed.
inline void set_choice_look(Main& m, Button* b, Rgba fill) {
    const Look look = m._flat_shared(fill);
    b->set_looks(look, look, m._flat_shared(darkened(fill, 0.15)), m._flat_shared(C_DISABLED));
}

// A row title: a bold text in the ordinary colour, filled in by the row updater.
inline Label* title_label(Main& m, double size = 24) {
    Label* l = m._label(QString(), size, C_TEXT);
    l->set_bold(true);
    l->setWordWrap(true);
    return l;
}

// The text column of a row: its title and the explanatory text under it.
inline void add_texts(UnitBox* column, Label* title, Label* desc) {
    column->addStretch(1);
    column->addWidget(title);
    column->addWidget(desc);
    column->addStretch(1);
}

}  // namespace brassvale::rows
