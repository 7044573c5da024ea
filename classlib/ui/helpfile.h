#pragma once
// A help file of the program's own text format:
//
//   # a comment (a line starting with '#')
//   :title Title of the whole file
//   :panel 308 Title of the panel
//   :index keyword, another keyword
//   Text of the panel, any number of lines; an empty line starts a new paragraph.
//
// A panel runs until the next ":panel" line. ":index" lines give the panel's keywords for the
// help index (separated by commas). A ":note" line makes the panel a note that the program shows
// on its own (such as "no help here"): it is not a topic of the contents or the index. A panel
// line whose number is missing, not a number or 0 starts a panel that cannot be addressed: its
// text is skipped. A panel without a title is called "Panel <number>". When a number appears
// twice, the first panel counts. Text before the first panel is ignored. Nothing in a file makes
// parsing fail; reading fails on a file that cannot be opened or is not a regular file, and on
// one without any panel, which is no help file of ours (another program's file that happens to
// carry the name).

#include "istring.h"

#include <map>
#include <vector>

class HelpFile {
public:
    struct Panel {
        IString title;
        IString text;
        std::vector<IString> keywords;
        bool topic = true; // false for a note
    };

    // Reads the file; false when it cannot be opened or is no help file of ours (the panels
    // and the title stay as they were).
    bool read(const IString& path);
    // Reads the first of the files that is a help file of ours; false when none is.
    bool readFirstOf(const std::vector<IString>& paths);
    // Adds the panels of a text in the format above.
    void parse(const IString& text);

    const Panel* panel(unsigned long number) const;
    const IString& title() const { return title_; }
    // Panel numbers in the order the files give them: the order a reader takes.
    std::vector<unsigned long> panelNumbers() const { return order_; }

private:
    IString title_;
    std::map<unsigned long, Panel> panels_;
    std::vector<unsigned long> order_;
};
