#pragma once
// Encoded text as other programs and people write it, for the decoder's tests and its fuzz
// oracle: the classic layout (begin line, body lines of up to 45 bytes, a zero-length line,
// "end"), with LF or CR LF line ends, a backquote or a blank for the value 0, lines of text
// before the begin line, between it and the data, and at the top of later parts.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

struct ClassicStyle {
    std::string lineEnd = "\n";
    char zero = '`'; // the character of the value 0
    std::string beginLine = "begin 644 data.bin";
    std::vector<std::string> beforeBegin;  // mail headers and the like
    std::vector<std::string> afterBegin;   // blank or comment lines before the data
    std::vector<std::string> laterPartTop; // lines at the top of every later part
};

// The body lines of bytes: full lines, the short last one, then the zero-length line.
inline std::vector<std::string> ClassicBody(const std::string& bytes, char zero) {
    auto character = [zero](unsigned value) { return value == 0 ? zero : static_cast<char>(value + 0x20); };
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes.size(); at += 45) {
        const std::size_t n = std::min<std::size_t>(45, bytes.size() - at);
        std::string line(1, character(static_cast<unsigned>(n)));
        for (std::size_t i = 0; i < n; i += 3) {
            unsigned char b[3] = {};
            for (std::size_t k = 0; k < 3 && i + k < n; ++k)
                b[k] = static_cast<unsigned char>(bytes[at + i + k]);
            line += character(b[0] >> 2);
            line += character((b[0] & 3) << 4 | b[1] >> 4);
            line += character((b[1] & 15) << 2 | b[2] >> 6);
            line += character(b[2] & 63);
        }
        lines.push_back(line);
    }
    lines.emplace_back(1, zero);
    return lines;
}

// The text in parts: each cut is the index of the body line that begins a new part (ascending,
// at most the number of full lines, so that a short last line stays with its "end").
inline std::vector<std::string> ClassicParts(const std::string& bytes, const ClassicStyle& style,
                                             const std::vector<std::size_t>& cuts = {}) {
    const std::vector<std::string> body = ClassicBody(bytes, style.zero);
    std::vector<std::string> parts(1);
    auto add = [&](const std::string& line) { parts.back() += line + style.lineEnd; };
    for (const std::string& line : style.beforeBegin)
        add(line);
    add(style.beginLine);
    for (const std::string& line : style.afterBegin)
        add(line);
    std::size_t nextCut = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        while (nextCut < cuts.size() && cuts[nextCut] == i) {
            parts.emplace_back();
            for (const std::string& line : style.laterPartTop)
                add(line);
            ++nextCut;
        }
        add(body[i]);
    }
    add("end");
    return parts;
}
