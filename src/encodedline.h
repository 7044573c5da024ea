#pragma once
// What one line of encoded text is, taken on its own: the one rule that the recognition of
// dropped files and the decoder share. Whether a line is decoded also depends on the lines
// around it (the decoder's search decides that); this says what the line itself can be.
//
// A body line is a length character (value n, 0 to 45) and the 4 * ceil(n / 3) characters of its
// groups. Its length agrees with its length character when it holds all its groups and at most
// one character more; blanks and tabs after that are a mailer's or an editor's addition. The
// text of a line ends at a NUL byte. The characters of the code are the blank to the underscore
// and the backquote (value 0, as the blank).

#include "filestream.h"

#include <cstddef>

// The 6-bit value of a character of the code, or 0xFF for any other character.
unsigned CodeValue(unsigned char c);

struct LineForm {
    enum Shape : unsigned char {
        text,    // not data
        empty,   // nothing at all (counts as a zero-length line, carries nothing)
        body,    // a body line whose length agrees with its length character
        cut,     // a length character and characters of the code, fewer than its groups take:
                 // trailing blanks (value 0) cut by a mailer or an editor
        damaged, // nearly a body line: a full line's length with a wrong length character, the
                 // right length with a character or two outside the code, or a quoted-printable
                 // body line (= written =3D, lines broken with a trailing =)
        end,     // begins with "end"
        begin,   // begins with "begin "
    };
    Shape shape = text;
    unsigned bytes = 0;      // the length character's value (body, cut; damaged lines when valid)
    std::size_t chars = 0;   // the characters that carry groups: the text without trailing blanks
                             // and tabs (decoding completes the groups with blanks from here)
    bool fullLength = false; // as long as a full line: 61 or 62 characters before the trailing ones
    bool blank = false;      // a blank stands among its groups' characters
    bool backquote = false;  // a backquote stands among its groups' characters
    bool uniform = false;    // three or more characters, all the same (a ruler like "=====")

    bool full() const { return shape == body && bytes == 45; }
    bool bodyOrCut() const { return shape == body || shape == cut; }
};

// The form of the line's first length characters (up to a NUL byte).
LineForm FormOf(const char* chars, std::size_t length);

// An "end" line as encoders write it: the word alone, with nothing but blanks or tabs after it.
bool IsPlainEndLine(const char* chars, std::size_t length);

// Passes over a byte-order mark at the start of a text file (an editor's, not part of the first
// line). The stream must stand at the start of the file.
void SkipByteOrderMark(InFileStream& input);
