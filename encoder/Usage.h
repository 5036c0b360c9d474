/*
 * Declares printers for the usage text, the versions and the genre list, each writing to a given
 * stream.
 */
#pragma once

#include <cstdio>

void printUsage(std::FILE *to);
void printVersions(std::FILE *to);
void printGenres(std::FILE *to);
