/*
 * Builds libmp3lame's ID3v1 genre list once, sorted by number, and answers lookups on it.
 * genreFromText reads text that is wholly a decimal number as a number, which must be in the list,
 * and any other text as a name matched with ASCII letter case ignored. exactGenre also asks that
 * the text be all digits or the list's own spelling, and genreName searches the list in order.
 */
#include "Genres.h"

#include <lame/lame.h>

#include <algorithm>
#include <charconv>

namespace {

bool sameLetters(std::string_view a, std::string_view b)
{
    // Only ASCII A to Z fold, so any other byte must match exactly.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

const std::vector<std::pair<int, std::string>> &genreList()
{
    // built once: a long argument list or a tag may ask for it many times
    static const std::vector<std::pair<int, std::string>> list = [] {
        std::vector<std::pair<int, std::string>> genres;
        id3tag_genre_list(
            [](int number, const char *name, void *cookie) {
                static_cast<std::vector<std::pair<int, std::string>> *>(cookie)->emplace_back(number, name);
            },
            &genres);
        // Pairs compare by number first, so the list is in number order whatever order libmp3lame
        // reports it in.
        std::sort(genres.begin(), genres.end());
        return genres;
    }();
    return list;
}

int exactGenre(std::string_view text)
{
    const int number = genreFromText(text);
    if (number < 0)
        return -1;
    const bool digits = std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    // For example, "rock" finds the genre listed as "Rock" but fails the spelling test and gives
    // -1, while a listed number written with a leading zero passes as digits.
    return digits || genreName(number) == text ? number : -1;
}

std::string genreName(int number)
{
    for (const auto &[n, name] : genreList()) {
        if (n == number)
            return name;
    }
    return {};
}

int genreFromText(std::string_view text)
{
    const auto &list = genreList();
    int number = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Text such as "17a" parses only in part, so it falls through to the name search, where it
    // matches no name.
    if (!text.empty() && error == std::errc() && end == text.data() + text.size()) {
        const bool known = std::any_of(list.begin(), list.end(), [&](const auto &g) { return g.first == number; });
        return known ? number : -1;
    }
    for (const auto &[n, name] : list) {
        if (sameLetters(name, text))
            return n;
    }
    return -1;
}
