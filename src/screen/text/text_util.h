#pragma once
// Small text conversions shared by the screen.

#include <QFont>
#include <QString>
#include <string>
#include <string_view>

namespace brassvale {

// UTF-8 text as a QString.
inline QString qstr(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Whether kept, a font remembered, is font. Equal fonts made apart compare their families and
// every setting; once found equal, kept shares font's data, and the next look is one pointer.
inline bool same_font(QFont& kept, const QFont& font) {
    if (kept.isCopyOf(font)) return true;
    if (!(kept == font)) return false;
    kept = font;
    return true;
}

// ASCII lower case, for catalogue names inside sentences ("+4 tin ingots").
inline std::string lowercase(std::string_view s) {
    std::string out(s);
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

}  // namespace brassvale
