/*
 * Gets the viewers' texture from a maker that the caller passes in, and explains in one line why
 * an image gave none. makeEarthTexture runs the maker first; when it fails, printNoTextureLine has
 * inspectImageFile look at the file, and the facts found choose the hint. After a success the same
 * inspection serves to spot an 8-bit BMP. File and folder names go through quotedForTerminal on
 * their way out, so control characters in them are printed as escapes.
 */
#include "EarthImage.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Characters that a terminal or a text layout acts on rather than shows:
// the direction marks, embeddings, overrides and isolates, which can turn
// the rest of a line round (U+202E shows "gnp.bmp" as "pmb.png"), and the
// line and paragraph separators.
bool isLayoutControl(std::uint32_t codePoint) {
    // The first three are the direction marks. U+2028 and U+2029 are the separators, directly
    // followed by the embeddings and overrides up to U+202E, and the last range holds the
    // isolates.
    return codePoint == 0x061C || codePoint == 0x200E || codePoint == 0x200F ||
           (codePoint >= 0x2028 && codePoint <= 0x202E) ||
           (codePoint >= 0x2066 && codePoint <= 0x2069);
}

// Bytes in a well-formed UTF-8 sequence at `at` that stands for a character
// a terminal shows (not a C1 control, U+0080 to U+009F, nor a layout
// control); 0 otherwise.
std::size_t printableUtf8Length(const std::string& text, std::size_t at) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // tests below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 would pass U+10FFFF, so
    // they fall through to 0, as do ASCII and stray continuation bytes. The mask keeps the lead's
    // share of the code point.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0u) != 0x80u) {
            return 0;
        }
        // Each continuation byte adds six bits: for C3 A9 the lead gives 3, and 3 << 6 | 0x29 is
        // 0xE9, the letter é.
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3Fu);
    }
    // Indexed by length, so entries 0 and 1 are only fillers. A value below its entry is an
    // overlong form: E0 80 AF decodes to 0x2F, under 0x800, and is refused. The surrogates, 0xD800
    // to 0xDFFF, are not characters either.
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid = codePoint >= smallest[length] && codePoint <= 0x10FFFF &&
                       (codePoint < 0xD800 || codePoint > 0xDFFF);
    return valid && codePoint >= 0xA0 && !isLayoutControl(codePoint) ? length : 0;
}

// Each test checks count before it touches the bytes, because a short file may hold fewer than a
// signature needs.
ImageFileFacts::Kind kindFromSignature(const unsigned char* bytes, std::size_t count) {
    const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (count >= sizeof png && std::equal(png, png + sizeof png, bytes)) {
        return ImageFileFacts::Kind::png;
    }
    if (count >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return ImageFileFacts::Kind::jpeg;
    }
    if (count >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        return ImageFileFacts::Kind::bmp;
    }
    return ImageFileFacts::Kind::unknown;
}

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen does not lead to
// fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// Builds the escaped form while `plain` records whether quotes are needed at all; a plain name is
// returned untouched. So a\b.bmp stays as it is, a\b c.bmp becomes "a\\b c.bmp", and an empty text
// becomes a visible pair of quotes.
std::string quotedForTerminal(const std::string& text) {
    std::string quoted;
    bool plain = !text.empty();
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        // A backslash alone leaves a name plain (Windows paths are full of
        // them); inside quotes it is doubled, so that escapes stay readable.
        if (c > ' ' && c < 0x7F && c != '"' && c != '\'') {
            quoted += c == '\\' ? "\\\\" : std::string(1, static_cast<char>(c));
            ++at;
            continue;
        }
        if (const std::size_t length = printableUtf8Length(text, at); length > 0) {
            quoted.append(text, at, length);
            at += length;
            continue;
        }
        // Spaces, quotes, controls and bytes that are not showable UTF-8 arrive here and force the
        // quotes. Only one byte is consumed, so a refused sequence is escaped byte by byte: U+202E
        // comes out as \xe2\x80\xae.
        plain = false;
        switch (c) {
            case ' ':
            case '\'':
                quoted += static_cast<char>(c);
                break;
            case '"':
                quoted += "\\\"";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\t':
                quoted += "\\t";
                break;
            case '\r':
                quoted += "\\r";
                break;
            default: {
                const char* digits = "0123456789abcdef";
                quoted += "\\x";
                quoted += digits[c >> 4];
                quoted += digits[c & 0x0Fu];
            }
        }
        ++at;
    }
    return plain ? text : "\"" + quoted + "\"";
}

// Goes from the folder to the file's status to its first bytes, and returns early with the facts
// gathered so far when a step cannot go on.
ImageFileFacts inspectImageFile(const std::string& path) {
    ImageFileFacts facts;
    std::error_code error;
    const fs::path absolute = fs::absolute(fs::path(path), error);
    // Made absolute so that a bare name has a folder too, the working directory. Normalising is
    // for display only; the existence test uses the path as given, leaving any ".." to the file
    // system.
    if (!error) {
        facts.folder = absolute.lexically_normal().parent_path().string();
        facts.folderExists = fs::is_directory(absolute.parent_path(), error);
    }
    const fs::file_status status = fs::status(path, error);
    if (error) {
        facts.systemReason = error.message();
        facts.missing = error == std::errc::no_such_file_or_directory;
        return facts;
    }
    // Answered here because on some systems fopen succeeds on a folder and only the read fails.
    if (fs::is_directory(status)) {
        facts.systemReason = std::make_error_code(std::errc::is_a_directory).message();
        return facts;
    }
    // Opening a pipe could wait for a writer, so anything but a regular file is left unopened,
    // with no reason given.
    if (!fs::is_regular_file(status)) {
        return facts;
    }
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        facts.systemReason = std::error_code(errno, std::generic_category()).message();
        return facts;
    }
    // The signatures, and a BMP's bits per pixel at offset 28.
    unsigned char head[30] = {};
    const std::size_t count = std::fread(head, 1, sizeof head, file.get());
    facts.kind = kindFromSignature(head, count);
    if (facts.kind == ImageFileFacts::Kind::bmp && count >= 30) {
        // The number is stored low byte first: 18 00 in hexadecimal is 24. It takes up bytes 28
        // and 29, hence the test for 30 bytes read.
        facts.bmpBitCount = static_cast<std::int16_t>(head[28] | (head[29] << 8));
    }
    return facts;
}

void printNoTextureLine(std::ostream& errors, const char* programName, const std::string& fileName,
                        const std::string& reason) {
    // The line is put together in memory and sent in one piece at the end.
    std::ostringstream line;
    line << programName << ": no earth texture: " << quotedForTerminal(fileName);
    if (fs::path(fileName).is_relative()) {
        std::error_code unknown;
        const std::string directory = fs::current_path(unknown).string();
        line << " in "
             << (unknown ? std::string("an unknown working directory")
                         : quotedForTerminal(directory));
    }
    line << ": " << reason;
    const ImageFileFacts facts = inspectImageFile(fileName);
    if (!facts.systemReason.empty()) {
        line << " (" << facts.systemReason << ")";
    }
    // Both folder facts matter: an existing folder means the name is wrong, a missing one means
    // the path is. If no absolute path could be formed, the folder is empty and neither hint is
    // given.
    if (facts.missing && facts.folderExists) {
        line << "; hint: " << quotedForTerminal(facts.folder) << " has no file "
             << quotedForTerminal(fs::path(fileName).filename().string())
             << "; name an image: " << programName << " IMAGE";
    } else if (facts.missing && !facts.folder.empty()) {
        line << "; hint: there is no folder " << quotedForTerminal(facts.folder);
    } else if (facts.kind == ImageFileFacts::Kind::png) {
        line << "; hint: this is a PNG file, not a BMP: convert it, e.g. convert in.png out.bmp";
    } else if (facts.kind == ImageFileFacts::Kind::jpeg) {
        line << "; hint: this is a JPEG file, not a BMP: convert it, e.g. convert in.jpg out.bmp";
    }
    errors << line.str() << "\n" << std::flush;
}

unsigned int makeEarthTexture(TextureMaker make, const std::string& fileName, bool named,
                              const char* programName, std::ostream& out, std::ostream& errors,
                              std::string* failureReason) {
    // The report waits until the texture exists, so that the file's line can come first.
    std::ostringstream report;
    std::string failure;
    const unsigned int texture = make(fileName.c_str(), report, &failure);
    // The caller may pass null. On success the string is emptied, so no reason from an earlier
    // attempt stays behind.
    if (failureReason != nullptr) {
        *failureReason = texture == 0 ? failure : std::string();
    }
    if (texture == 0) {
        printNoTextureLine(errors, programName, fileName, failure);
        return 0;
    }
    if (named) {
        out << "Image File: " << quotedForTerminal(fileName) << "\n";
    }
    out << report.str() << std::flush;
    // The texture exists by now, so this only adds a note; it goes to `errors` and leaves the
    // report on `out` unchanged.
    const ImageFileFacts facts = inspectImageFile(fileName);
    if (facts.kind == ImageFileFacts::Kind::bmp && facts.bmpBitCount == 8) {
        errors << programName << ": note: " << quotedForTerminal(fileName)
               << " is an 8-bit image; its palette is not read, so its pixels show as grey "
                  "levels (save it as a 24-bit BMP for colour)\n"
               << std::flush;
    }
    return texture;
}
