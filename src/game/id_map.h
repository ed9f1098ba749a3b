#pragma once
// The per-id maps of the game state and the quick ways to read them. Every owned count, level and
// stock is a map from a catalogue id to a number; the rules read them many times per tap and per
// frame, so a read must cost a few comparisons of short ids, not a general string search.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace brassvale {

// A map keyed by catalogue id; a missing key reads as 0 (or false).
template <typename T>
using IdMap = std::map<std::string, T, std::less<>>;

// Eight bytes of an id from p as one big-endian number, so that numbers order as the bytes do.
inline uint64_t id_chunk8(const char* p) {
    uint64_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return __builtin_bswap64(v);
}

inline uint32_t id_chunk4(const char* p) {
    uint32_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return __builtin_bswap32(v);
}

// Orders two ids as the maps do (bytes compared unsigned, then the shorter first), eight bytes at
// a time and without a call into the library: ids are short, and the rules compare them by the
// dozen on every tap. The last chunk overlaps the one before it, which changes no order: the
// overlapped bytes are already known to be equal.
inline int compare_ids(std::string_view a, std::string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    const char* x = a.data();
    const char* y = b.data();
    if (n >= 8) {
        for (size_t i = 0;; i += 8) {
            const size_t at = i + 8 <= n ? i : n - 8;
            const uint64_t p = id_chunk8(x + at), q = id_chunk8(y + at);
            if (p != q) return p < q ? -1 : 1;
            if (at + 8 >= n) break;
        }
    } else if (n >= 4) {
        uint32_t p = id_chunk4(x), q = id_chunk4(y);
        if (p == q) {
            p = id_chunk4(x + n - 4);
            q = id_chunk4(y + n - 4);
        }
        if (p != q) return p < q ? -1 : 1;
    } else {
        for (size_t i = 0; i < n; ++i) {
            const auto p = static_cast<unsigned char>(x[i]);
            const auto q = static_cast<unsigned char>(y[i]);
            if (p != q) return p < q ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Whether two ids are the same, with no ordering worked out: the common case of a walk that meets
// every id of a table in the map.
inline bool same_id(std::string_view a, std::string_view b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    const char* x = a.data();
    const char* y = b.data();
    const auto raw8 = [](const char* p) {
        uint64_t v = 0;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    const auto raw4 = [](const char* p) {
        uint32_t v = 0;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8)
            if (raw8(x + i) != raw8(y + i)) return false;
        return raw8(x + n - 8) == raw8(y + n - 8);
    }
    if (n >= 4) return raw4(x) == raw4(y) && raw4(x + n - 4) == raw4(y + n - 4);
    for (size_t i = 0; i < n; ++i)
        if (x[i] != y[i]) return false;
    return true;
}

// An id to search an IdMap with: the map's transparent ordering compares it through compare_ids.
struct IdKey {
    std::string_view text;
};
inline bool operator<(const std::string& a, IdKey b) {
    return compare_ids(a, b.text) < 0;
}
inline bool operator<(IdKey a, const std::string& b) {
    return compare_ids(a.text, b) < 0;
}

// The entry of map under id, or end().
template <typename Map>
auto find_id(Map& map, std::string_view id) {
    return map.find(IdKey{id});
}

// The value under id, or 0 (false) when there is none.
template <typename T>
T value_or_zero(const IdMap<T>& map, std::string_view id) {
    const auto it = find_id(map, id);
    return it == map.end() ? T{} : it->second;
}

// Whether map holds id (the sets of ids: only the presence of a key counts).
template <typename T>
bool holds(const IdMap<T>& map, std::string_view id) {
    return find_id(map, id) != map.end();
}

// A table's ids in sorted order with their positions in the table, so that a map keyed by those
// ids can be read in one ordered pass instead of one search per id.
template <size_t N>
struct SortedIds {
    std::array<std::string_view, N> id;
    std::array<size_t, N> pos;
};

template <typename Row, size_t N>
SortedIds<N> sort_ids(const std::array<Row, N>& table) {
    std::array<size_t, N> order;
    for (size_t i = 0; i < N; ++i)
        order[i] = i;
    // Insertion sort: the tables hold a dozen rows at most, and it needs no other header.
    for (size_t i = 1; i < N; ++i)
        for (size_t j = i; j > 0 && compare_ids(table[order[j]].id, table[order[j - 1]].id) < 0;
             --j)
            std::swap(order[j], order[j - 1]);
    SortedIds<N> s;
    for (size_t j = 0; j < N; ++j) {
        s.id[j] = table[order[j]].id;
        s.pos[j] = order[j];
    }
    return s;
}

// Pointers to the values that map holds for each id, by table position; null where it has none.
// One walk of the map in order, merged with the sorted ids.
template <typename Map, size_t N>
auto entries_of(Map& map, const SortedIds<N>& ids) {
    std::array<decltype(&map.begin()->second), N> out{};
    auto it = map.begin();
    const auto end = map.end();
    for (size_t j = 0; j < N && it != end; ++j) {
        // Skip the keys that name nothing in the table; stop at the first one past this id.
        for (; it != end; ++it) {
            if (same_id(it->first, ids.id[j])) {
                out[ids.pos[j]] = &(it++)->second;
                break;
            }
            if (compare_ids(it->first, ids.id[j]) > 0) break;
        }
    }
    return out;
}

// The values that map holds for each id, by table position; 0 where it has none.
template <typename T, size_t N>
std::array<T, N> values_of(const IdMap<T>& map, const SortedIds<N>& ids) {
    std::array<T, N> out{};
    const auto entries = entries_of(map, ids);
    for (size_t i = 0; i < N; ++i)
        if (entries[i]) out[i] = *entries[i];
    return out;
}

}  // namespace brassvale
