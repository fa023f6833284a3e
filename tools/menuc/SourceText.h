// Texts of a menu source: UTF-8 with brace escapes on one side, code page 437 bytes on the other.
//
//   {box}  {/box}   the message box markers (code 181 and 198)
//   {input}         the input marker (251)
//   {alert}         the alert marker (235)
//   {noreturn}      the no-return marker (234)
//   {NNN}           the character of code NNN, 1..255 (not 10 or 13)
//   {{              a "{"
//
// Any other text in braces stays as written, so shell text such as ${EDITOR:-vi} needs no care.
#pragma once

#include "console/Result.h"

#include <string>
#include <string_view>

namespace menuc {

// The code page 437 bytes of a source text, or the reason it has none: invalid UTF-8, a
// character that code page 437 lacks, a tab, or a bad escape.
console::Result<std::string> sourceToCp437(std::string_view utf8);

// The source form of code page 437 bytes: UTF-8, "{" doubled where it would start an escape,
// control codes as {NNN}, leading
// and trailing spaces as {32} so that they survive. With `markers`, the launch markers are
// written by name.
std::string cp437ToSource(std::string_view bytes, bool markers);

}  // namespace menuc
