#pragma once
// Small text conversions shared by the screen.

#include <QString>
#include <string>
#include <string_view>

namespace brassvale {

// UTF-8 text as a QString.
inline QString qstr(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// ASCII lower case, for catalogue names inside sentences ("+4 tin ingots").
inline std::string lowercase(std::string_view s) {
    std::string out(s);
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

}  // namespace brassvale
