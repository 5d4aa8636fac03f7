// Parts of a resource string separated by line feeds: a toolbar command's prompt string holds
// the status-bar text, a line feed and the tooltip text.
#pragma once

#include <string>

// Part n (from 0) of text; the last part runs to the end. Empty when text has fewer than
// n + 1 parts or n is negative.
std::u16string htmlStringPart(std::u16string const& text, int n);
