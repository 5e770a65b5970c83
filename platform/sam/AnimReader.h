#pragma once
// The reader of ".sam" animation files.
//
// A ".sam" file is plain text, one directive per line; words are separated by spaces or tabs,
// blank lines and lines starting with '#' are skipped. Names (parts, sections, images) are
// single words and are compared exactly.
//
//   sam 1                                  first directive: the format and its version
//   fps <frames per second>                required once; above 0, at most 240
//   size <width> <height>                  the animation's content size (default 0 0)
//   part <name> <image> [<x> <y>]          a sprite part, drawn in file order (first at the
//                                          back); <image> is a PNG file relative to the .sam
//                                          file's directory; x, y is where the centre of the
//                                          image sits when the part has no keys (default 0 0)
//   section <name> <first> <last>          a named range of frames, both shown: it lasts
//                                          (last - first + 1) / fps seconds; 0 <= first <= last
//   key <part> <frame> <x> <y> <scaleX> <scaleY> <rotation> <alpha>
//                                          the pose of a declared part at a frame; between keys
//                                          every value is linear, before the first key and after
//                                          the last it holds; rotation in degrees clockwise,
//                                          alpha 0 (hidden) to 255
//
// Coordinates are in the animation's content space: origin bottom left, y up. At least one
// section is required. Part and section names are unique within a file, and so are the frames
// of one part's keys. Numbers are decimal; frames are integers from 0 to 100000.
//
// Time events are not part of the file: the game registers them on a playing node.

#include <memory>
#include <string>

#include "sam/AnimData.h"

namespace sam {

class AnimReader {
  public:
    // Parses the text of a file read from fullPath (which decides where the images are
    // looked for). Null when the text is malformed; *error (when given) then says which line
    // and why. Reads nothing beyond the text.
    static std::shared_ptr<const AnimData> parse(const std::string& text,
                                                 const std::string& fullPath, std::string* error);

    // Reads and parses the file. Null, with one log line "sam: <path>: <reason>", when it
    // cannot be read or is malformed.
    static std::shared_ptr<const AnimData> readFile(const std::string& fullPath);
};

}  // namespace sam
