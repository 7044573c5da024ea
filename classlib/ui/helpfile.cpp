/*
 * Loads help text into panels keyed by number, with the order in which panels first appear and a
 * file title. read accepts only a regular file and parses it into a scratch object first, so the
 * real parse runs only when the file holds at least one panel. parse adds to what earlier calls
 * left and never clears.
 */
#include "helpfile.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {
// Leading and trailing blanks, tabs and carriage returns dropped.
std::string Trimmed(const std::string& s) {
    // For "  ab \r" first is 2 and last is 3, giving "ab"; a line of only blanks gives an empty
    // string.
    std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    std::size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// The panel number of a ":panel" line's rest, 0 when it has none; the title goes to title.
unsigned long PanelNumber(const std::string& rest, std::string& title) {
    std::string line = Trimmed(rest);
    std::size_t end = line.find_first_of(" \t");
    std::string number = line.substr(0, end);
    title = end == std::string::npos ? std::string() : Trimmed(line.substr(end));
    // At most nine digits, so strtoul cannot overflow an unsigned long, and a sign or letter gives
    // 0; for example, rest " 308 Intro" gives 308 with title "Intro", and "12a" gives 0.
    if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::strtoul(number.c_str(), nullptr, 10);
}
} // namespace

bool HelpFile::read(const IString& path) {
    // A device or a pipe under the name would never end or never answer.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    std::ifstream in(path.c_str(), std::ios::binary);
    if (!in)
        return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    IString content(text.data(), text.size());
    HelpFile candidate;
    candidate.parse(content);
    if (candidate.order_.empty())
        return false;
    parse(content);
    return true;
}

bool HelpFile::readFirstOf(const std::vector<IString>& paths) {
    for (const IString& path : paths)
        if (read(path))
            return true;
    return false;
}

void HelpFile::parse(const IString& text) {
    std::istringstream in(std::string(text.c_str(), text.length()));
    std::string line;
    Panel* current = nullptr;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Lines starting with '#' are dropped even inside a panel's text.
        if (line.starts_with("#"))
            continue;
        if (line.starts_with(":title")) {
            title_ = Trimmed(line.substr(6)).c_str();
            continue;
        }
        if (line.starts_with(":panel")) {
            std::string title;
            unsigned long number = PanelNumber(line.substr(6), title);
            // Reset first, so that the lines of a duplicate or unaddressable panel are skipped up
            // to the next panel line.
            current = nullptr;
            // Numbers from earlier parse calls count as well, so on a shared number the panel read
            // first stays.
            if (number && !panels_.contains(number)) {
                current = &panels_[number];
                order_.push_back(number);
                current->title =
                    title.empty() ? IString("Panel ") + std::to_string(number).c_str() : title.c_str();
            }
            continue;
        }
        // Outside a panel, index, note and text lines are all ignored; empty keywords between
        // commas are dropped.
        if (current && line.starts_with(":index")) {
            std::istringstream keywords(line.substr(6));
            std::string keyword;
            while (std::getline(keywords, keyword, ','))
                if (std::string word = Trimmed(keyword); !word.empty())
                    current->keywords.emplace_back(word.c_str());
            continue;
        }
        if (current && Trimmed(line) == ":note") {
            current->topic = false;
            continue;
        }
        // Lines are joined by newlines, but blank lines before the first text add nothing: the
        // lines "", "a", "", "b" give "a\n\nb".
        if (current) {
            if (!current->text.isEmpty())
                current->text += "\n";
            current->text += line.c_str();
        }
    }
    for (auto& [number, panel] : panels_)
        panel.text.strip();
}

const HelpFile::Panel* HelpFile::panel(unsigned long number) const {
    auto found = panels_.find(number);
    return found == panels_.end() ? nullptr : &found->second;
}
