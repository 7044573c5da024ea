// libFuzzer target over the recognition of encoded text and the decoder, with an oracle.
//
// Every input is first given as it is to the recognition and to the decoder (search, windows,
// groups), once as a single part and once as two parts of one output: nothing may crash, and a
// begin line's name must never lead out of the target directory. As a single part it is decoded
// twice, windows of full lines taken whole and line by line, which must agree in every byte,
// report and percentage; our encoder's runs of full lines must agree with its line-by-line way too. Then its
// first bytes choose one of two round trips, which must give back the data byte for byte without a failure:
//  - our encoder: the rest of the input (repeated up to fifteen times) encoded under a name of
//    1 to 255 bytes, with any part size (or in one file); every part must be recognised for what
//    it is (the first by its begin line and name, every later one as a continuation part,
//    whatever few lines the last holds), and the parts decode as they are, posted with headers
//    and a signature, saved into one digest with the text of mail between them, or with a tab
//    after every line;
//  - classic text as other programs write it: LF or CR LF, a backquote or a blank for 0, lines
//    of text before the begin line, between it and the data and at the top of later parts,
//    signatures after every part, tabs after every line.
// Scratch files live in a directory of their own under /dev/shm, emptied after every input and
// removed when the run ends. scripts/fuzz.sh builds it with a stream buffer of 97 bytes, so that
// reading meets a refill every line or two.
#include "classictext.h"
#include "decode.h"
#include "encode.h"
#include "globals.h"
#include "idynamiclinklibrary.h"
#include "iexception.h"
#include "jobprogress.h"
#include "processfiles.h"
#include "settingsprofile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
class Recorder : public JobProgress {
public:
    void SetInputName(const IString&) override {}
    void SetOutputName(const IString&, bool) override {}
    void ShowRowContents() override {}
    void ShowPercent(unsigned percent) override {
        if (percent > 100)
            __builtin_trap();
        percents.push_back(percent);
    }
    void ShowError(const IException&) override { ++errors; }
    void FileCreated(const IString& path) override { created.push_back(path.str()); }

    int errors = 0;
    std::vector<unsigned> percents;
    std::vector<std::string> created;
};

std::string scratch; // the scratch directory, ending with '/'

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        __builtin_trap();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string ReadBytes(const std::string& path) {
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[65536];
        for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, f)) > 0;)
            bytes.append(buf, got);
        std::fclose(f);
    }
    return bytes;
}

// Removes every file of the directory (ending with '/') but the settings file.
void EmptyDirectory(const std::string& dir, bool all = false) {
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (e->d_type != DT_DIR && (all || name != "ostrel.ini"))
                ::unlink((dir + name).c_str());
        }
        ::closedir(d);
    }
}

// Our encoder's input (under the name it is given) and its parts each have a directory of their
// own, so that no name can meet one of the other scratch files.
std::string InputDirectory() {
    return scratch + "in/";
}
std::string PartDirectory() {
    return scratch + "parts/";
}

void EmptyScratch(bool all = false) {
    EmptyDirectory(InputDirectory());
    EmptyDirectory(PartDirectory());
    EmptyDirectory(scratch, all);
}

void RemoveScratch() {
    delete theSettings;
    theSettings = nullptr;
    EmptyScratch(true);
    ::rmdir(InputDirectory().c_str());
    ::rmdir(PartDirectory().c_str());
    ::rmdir(scratch.c_str());
}

// Every line of the text with a tab after it, before its line end (LF or CR LF).
std::string WithTabs(const std::string& text) {
    std::string tabbed;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::size_t body = end > start && text[end - 1] == '\r' ? end - 1 : end;
        tabbed += text.substr(start, body - start) + "\t" + text.substr(body, end - body) +
                  (end < text.size() ? "\n" : "");
        start = end + 1;
    }
    return tabbed;
}

// The text of mail and news around parts: signatures, rulers, part headers, quoted lines.
const std::string signature = "-- \nJ. R. SMITH\n";
const std::string betweenParts =
    "\n-- \nJ. R. SMITH\n\n---\n=====\n(2/3)\n \n>\n> quoted, as replies do\n_=_ \n"
    "-----BEGIN PGP SIGNATURE-----\n--- CUT HERE ---\nMessage 1 of 3 ends here\n"
    "MORE FOLLOWS IN PART 2\n\nFrom: poster@example.org\nSubject: data (2/3)\n\n";

// Decodes the parts in name order; traps unless the result is the data and nothing failed.
void ExpectRoundTrip(const std::vector<std::string>& paths, const std::string& data) {
    Recorder progress;
    PartSet parts(paths.begin(), paths.end());
    const std::string output = scratch + "decoded";
    UUDecode job(DecodeEntry(output.c_str(), parts, true), &progress);
    if (job.DecodeAllParts() != 0 || progress.errors != 0 || ReadBytes(output) != data)
        __builtin_trap();
}

void OurRoundTrip(const std::uint8_t* p, std::size_t size) {
    if (size < 2)
        return;
    // A name of 1 to 255 bytes: any byte but NUL and '/'; control characters, which would
    // break the begin line itself, become 'x'.
    const std::size_t nameLength = 1 + p[0] % 255;
    std::string name;
    for (std::size_t i = 0; i < nameLength; ++i) {
        const std::uint8_t c = i + 2 < size ? p[i + 2] : 'n';
        name += c < 0x20 || c == '/' || c == 0x7F ? 'x' : static_cast<char>(c);
    }
    if (name == "." || name == "..")
        name = "n";
    const int partSize = p[1] % 6; // 0 to 4 KB, 5 for one file
    std::string data(reinterpret_cast<const char*>(p) + 2, size - 2);
    // Repeated up to fifteen times (the input's last byte says), so that short inputs make sets of
    // many parts too; at most some twenty parts: every file costs its stream buffers.
    const std::string once = data;
    for (unsigned i = p[size - 1] % 16; i > 0; --i)
        data += once;
    data.resize(std::min<std::size_t>(data.size(), partSize == 0 ? 900 : 16000));
    const std::string input = InputDirectory() + name;
    WriteBytes(input, data);
    theSettings->SetMultiPartOutput(partSize < 5);
    theSettings->SetMaxPartSize(static_cast<unsigned>(partSize));
    Recorder progress;
    bool encoded = false;
    {
        // Ended before the decoding: a running job's files are not for other jobs to read.
        UUEncode job(input.c_str(), PartDirectory().c_str(), &progress);
        IString partName;
        encoded = job.OpenInput() && job.NextPartName(partName) == 0 && job.WriteParts(partName) == 0;
    }
    if (encoded) {
        // Line by line, the same parts with the same bytes and percentages.
        std::vector<std::string> texts;
        for (const std::string& part : progress.created)
            texts.push_back(ReadBytes(part));
        EmptyDirectory(PartDirectory());
        Recorder lineByLine;
        UUEncode job(input.c_str(), PartDirectory().c_str(), &lineByLine);
        job.lineRuns = false;
        IString partName;
        if (!job.OpenInput() || job.NextPartName(partName) != 0 || job.WriteParts(partName) != 0 ||
            lineByLine.created != progress.created || lineByLine.percents != progress.percents)
            __builtin_trap();
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (ReadBytes(progress.created[i]) != texts[i])
                __builtin_trap();
    }
    // A name longer than 251 bytes leaves no room for a part number in the part's name.
    if (!encoded && nameLength <= 251)
        __builtin_trap();
    if (!encoded)
        return;
    // Every part is recognised: the first by its begin line and the name as it was written (less
    // blanks at either end), later ones as continuation parts. Only a middle part of a set with
    // one body line per part (part size 0) holds too little to be told from text.
    const std::vector<std::string>& parts = progress.created;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        IString found;
        const int result = ProcessFiles::CheckEncoded(parts[i].c_str(), found);
        if (i == 0) {
            const std::size_t first = name.find_first_not_of(' '), last = name.find_last_not_of(' ');
            const IString expected =
                first == std::string::npos
                    ? IString()
                    : ProcessFiles::SafeOutputName(name.substr(first, last + 1 - first).c_str());
            if (expected.isEmpty() ? result != ProcessFiles::encodedRefusedName
                                   : result != ProcessFiles::encodedWithBegin || found != expected)
                __builtin_trap();
        } else if ((partSize > 0 || i + 1 == parts.size()) && result != ProcessFiles::encodedContinuation) {
            __builtin_trap();
        }
    }
    // As written, posted, in one digest, or with tabs after every line.
    const int layout = (p[1] / 6) & 3;
    std::vector<std::string> texts;
    for (const std::string& part : parts)
        texts.push_back(ReadBytes(part));
    if (layout == 1)
        for (std::string& text : texts)
            text = "From: poster@example.org\nSubject: data\n\n" + text + signature;
    if (layout == 2) {
        std::string digest;
        for (const std::string& text : texts)
            digest += text + betweenParts;
        texts = {digest};
    }
    if (layout == 3)
        for (std::string& text : texts)
            text = WithTabs(text);
    std::vector<std::string> paths;
    for (const std::string& text : texts) {
        paths.push_back(scratch + "own." + std::to_string(1000 + paths.size()));
        WriteBytes(paths.back(), text);
    }
    ExpectRoundTrip(paths, data);
}

void ClassicRoundTrip(const std::uint8_t* p, std::size_t size) {
    if (size < 4)
        return;
    // Lines of mail and news; the last ones (a signature, part headers, rulers) stand before the
    // begin line and atop later parts, never between the begin line and the data: there a line
    // whose blanks a mailer cut cannot be told from a short line of text.
    static const std::vector<std::string> text = {"",
                                                  "From: someone",
                                                  "section 2 of 3 of file data.bin",
                                                  "# comment",
                                                  "sum -r/size 123/456",
                                                  "  indented words",
                                                  "-- ",
                                                  "_=_ ",
                                                  " ",
                                                  "(1/3)",
                                                  "---",
                                                  "> quoted"};
    constexpr std::size_t commentLines = 6;
    ClassicStyle style;
    style.lineEnd = p[0] & 1 ? "\r\n" : "\n";
    style.zero = p[0] & 2 ? ' ' : '`';
    auto lines = [&](unsigned bits, unsigned pick, std::size_t choices) {
        std::vector<std::string> chosen;
        for (unsigned i = 0; i < bits % 4; ++i)
            chosen.push_back(text[(pick + i) % choices]);
        return chosen;
    };
    style.beforeBegin = lines(p[0] >> 2, p[1], text.size());
    style.afterBegin = lines(p[0] >> 4, p[1] >> 2, commentLines);
    style.laterPartTop = lines(p[0] >> 6, p[1] >> 4, text.size());
    const std::string data(reinterpret_cast<const char*>(p) + 4, size - 4);
    // Up to three cuts among the full lines.
    const std::size_t fullLines = data.size() / 45;
    std::vector<std::size_t> cuts;
    for (unsigned i = 0; i < p[2] % 4; ++i)
        cuts.push_back(fullLines ? (p[3] * (i + 1) * 7) % (fullLines + 1) : 0);
    std::sort(cuts.begin(), cuts.end());
    std::vector<std::string> paths;
    for (std::string part : ClassicParts(data, style, cuts)) {
        if (p[2] & 4)
            part += signature;
        if (p[2] & 8)
            part = WithTabs(part);
        paths.push_back(scratch + "classic." + std::to_string(100 + paths.size()));
        WriteBytes(paths.back(), part);
    }
    ExpectRoundTrip(paths, data);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    languageResources = new IDynamicLinkLibrary("english");
    std::string dir =
        std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/ostrel-fuzz-XXXXXX";
    if (!::mkdtemp(dir.data()))
        std::abort();
    scratch = dir + "/";
    if (::mkdir(InputDirectory().c_str(), 0700) != 0 || ::mkdir(PartDirectory().c_str(), 0700) != 0)
        std::abort();
    // The settings probe the language libraries by loading and unloading them: held loaded here,
    // their coverage counters stay mapped for the fuzzer.
    static IDynamicLinkLibrary german("german");
    theSettings = new SettingsProfile((scratch + "ostrel.ini").c_str(), 1);
    theSettings->SetOverwriteEncodedFiles(1);
    std::atexit(RemoveScratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string first = scratch + "a.uue", second = scratch + "b.uue", output = scratch + "out";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    WriteBytes(first, bytes);
    WriteBytes(second, bytes.substr(size / 2));

    IString name;
    if (ProcessFiles::CheckEncoded(first.c_str(), name) == ProcessFiles::encodedWithBegin) {
        if (name.isEmpty() || name.indexOf('/') || name.indexOf('\\') || name == "." || name == ".." ||
            name.length() > 255)
            __builtin_trap();
    }
    // As a single part, windows of full lines taken whole and line by line: the same result, the
    // same reports and the same bytes.
    PartSet one{first.c_str()};
    int results[2];
    Recorder reports[2];
    std::string outputs[2];
    for (int whole = 0; whole < 2; ++whole) {
        ::unlink(output.c_str());
        UUDecode single(DecodeEntry(output.c_str(), one, true), &reports[whole]);
        single.fullWindows = whole == 1;
        results[whole] = single.DecodeAllParts();
        outputs[whole] = ReadBytes(output);
    }
    if (results[0] != results[1] || reports[0].errors != reports[1].errors ||
        reports[0].percents != reports[1].percents || outputs[0] != outputs[1])
        __builtin_trap();
    Recorder progress;
    PartSet two{first.c_str(), second.c_str()};
    UUDecode parts(DecodeEntry(output.c_str(), two, true), &progress);
    parts.DecodeAllParts();

    if (size > 0) {
        if (data[0] & 1)
            OurRoundTrip(data + 1, size - 1);
        else
            ClassicRoundTrip(data + 1, size - 1);
    }
    EmptyScratch();
    return 0;
}
