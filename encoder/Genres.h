#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The ID3v1 genres as libmp3lame knows them, by number.
const std::vector<std::pair<int, std::string>> &genreList();

// A genre number or name (letter case ignored) from libmp3lame's list; -1 when the list does not hold it.
int genreFromText(std::string_view text);
// The genre's number when the text is exactly one of the list's names or numbers; -1 otherwise.
int exactGenre(std::string_view text);
// The list's name of a genre number; empty for none.
std::string genreName(int number);
