#pragma once

// The earth image that both viewers wrap around their right-hand sphere, and
// what they say about it.
//
// Does: names the default file (relative, so looked up in the working
// directory), makes the texture through a given maker and words the lines
// around it: the file named on standard output when the user chose it, the
// no-texture line with the system's reason and a hint, and the note on an
// 8-bit image. Does not: read the image itself (createTexture in gl/, or a
// core-profile maker, does), or change what the reader or the maker say.

#include <ostream>
#include <string>

inline constexpr const char* kEarthImageFile = "earth2048.bmp";

// `text` as it may be shown on a terminal: unchanged when it is plain
// (printable, with no space, quote or backslash; UTF-8 letters are plain),
// else in double quotes, with control characters (bidirectional controls
// and line separators too), quotes, backslashes and bytes that are no UTF-8
// written as escapes (\n, \t, \x1b, \xe2\x80\xae, ...), so that no name can
// break the line, turn its text round, move the cursor or recolour the
// terminal.
std::string quotedForTerminal(const std::string& text);

// What the system says about an image path, for the hints.
struct ImageFileFacts {
    // Why it cannot be opened, in the system's words; "" when it can, and
    // when it is neither a regular file nor a folder (the reader says so).
    std::string systemReason;
    enum class Kind { unknown, bmp, png, jpeg };
    Kind kind = Kind::unknown;  // from its first bytes
    int bmpBitCount = 0;        // a BMP header's bits per pixel, 0 when not read
    bool missing = false;       // no such file (or folder on the way to it)
    std::string folder;         // the folder it was looked for in, absolute
    bool folderExists = false;
};

// Looks at the path without waiting on it: a FIFO or a device is not opened.
ImageFileFacts inspectImageFile(const std::string& path);

// The one line on `errors` when the image gives no texture: the program, the
// file (with the working directory when the path is relative), the reason,
// then the system's reason for an open failure and a hint for the common
// cases (no such file, a PNG or JPEG file).
void printNoTextureLine(std::ostream& errors, const char* programName, const std::string& fileName,
                        const std::string& reason);

// A texture maker: createTexture's form (file, image report, failure reason).
using TextureMaker = unsigned int (*)(const char* fileName, std::ostream& report,
                                      std::string* failureReason);

// Makes the texture from `fileName` with `make`. On success its image report
// goes to `out`, after one line naming the file when the user named it
// (`named`), and an 8-bit image adds a note on `errors` that its palette
// indices show as grey levels. Without a texture the no-texture line goes to
// `errors`, and its reason alone, the maker's words, to `failureReason` when
// given ("" when a texture was made). Returns the texture name, or 0.
unsigned int makeEarthTexture(TextureMaker make, const std::string& fileName, bool named,
                              const char* programName, std::ostream& out, std::ostream& errors,
                              std::string* failureReason = nullptr);
