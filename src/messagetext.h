#pragma once
// Message texts of the language resource library.

#include "istring.h"

#include <initializer_list>

// The text with that id from languageResources; throws IAccessError when it has none.
IString MessageText(unsigned long id);
// Replaces each "%#" of text, the first one first, by the next value. A value's own characters
// are never taken for a placeholder; placeholders without a value stay as they are.
IString FillPlaceholders(const IString& text, std::initializer_list<IString> values);
// Both in one: the text with that id, its placeholders filled.
IString MessageText(unsigned long id, std::initializer_list<IString> values);
