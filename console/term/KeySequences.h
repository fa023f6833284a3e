// The bytes a terminal sends, made fit for libtermkey 0.22, which reads some sequences that no
// terminal sends for a key with parameters it never set or outside its tables (found by the key
// decoder's fuzz target), and some keys differently when their bytes come in two reads.
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace console::term {

struct PreparedKeyBytes {
    std::string bytes;  // for libtermkey
    // Esc keys that come before bytes[position], as {position, count}, in order.
    std::vector<std::pair<std::size_t, std::size_t>> escKeys;
};

// Readies terminal bytes for libtermkey (0.22), so that the keys depend neither on how the bytes
// were split between reads nor on what came before, and so that it never reads outside its
// tables:
// - a control sequence longer than any key (64 bytes) is dropped, in parts of 64 bytes;
// - a control sequence that is not a key's (more than digits and ';' before its last byte, or
//   another last byte) is dropped: the rest are mouse reports and answers, no keys either, and
//   libtermkey 0.22 reads some (Esc [ < E, Esc [ 6 / A, Esc [ & 2 ~) with parameters it never
//   set or looks them up outside its key table;
// - so is one whose parameters libtermkey cannot read: Esc [ ~ or Esc [ u without a first
//   parameter, Esc [ 27 ~ with fewer than three or without its code, a number above 0x10FFFF;
// - an Esc or an unfinished control sequence at the end waits in `held` for the rest (or for the
//   end of the wait), so that these decisions are taken on whole sequences;
// - libtermkey reads Esc Esc x as Alt+x, and a long run of Escs with a recursion that ends
//   outside its buffer: of a run of more than two, all but the last two are Esc keys here;
// - the Linux console's F1-F5 are Esc [ [ and a letter A to E, which libtermkey reads as a key
//   only when they come in one read (it takes Esc [ [ as a whole, unknown sequence): they become
//   the standard sequences of F1-F5 here; Esc [ [ before anything else is dropped, and at the end
//   it waits for its letter.
// `more`: more bytes may come; the start of a sequence at the end then waits in `held` (which
// is set, "" when nothing waits). When not, nothing waits.
PreparedKeyBytes prepareKeyBytes(std::string bytes, bool more, std::string& held);

}  // namespace console::term
