#include "console/term/KeyDecoder.h"
#include "console/term/KeySequences.h"

#include "console/Cp437.h"
#include "console/Keys.h"
#include "console/Utf8.h"

#include <termkey.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace console::term {
namespace {

// Terminfo describes modified function keys as F13..F63 (xterm's Alt+F5 is "F53"); without those
// entries libtermkey reads the same sequences as F1..F12 with their modifiers. Its mouse entry
// (xterm's is "ESC [ <") would cut SGR mouse reports short; the CSI parser reads them whole.
const char* withoutModifiedKeys(const char* name, const char* value, void*) {
    if (std::strncmp(name, "key_f", 5) == 0 && std::atoi(name + 5) > 12) return nullptr;
    if (std::strcmp(name, "key_mouse") == 0) return nullptr;
    return value;
}

// A byte with the eighth bit that is no part of UTF-8 is a meta key: the same as Esc and the byte.
void appendMeta(std::string& out, unsigned char b) {
    out += '\x1b';
    out += static_cast<char>(b & 0x7F);
}

// Passes UTF-8 on, turns 8-bit meta bytes into Esc-prefixed ones; keeps an unfinished character.
std::string filterMeta(KeyDecoder& d, std::string_view bytes) {
    std::string in = d.carry + std::string(bytes), out;
    d.carry.clear();
    for (std::size_t i = 0; i < in.size();) {
        auto b = static_cast<unsigned char>(in[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        const Utf8Character decoded = decodeUtf8(in, i);
        if (decoded.length > 0) {
            out.append(in, i, decoded.length);
            i += decoded.length;
        } else if (decoded.unfinished) {
            d.carry = in.substr(i);  // the rest may still come
            break;
        } else {
            appendMeta(out, b);
            ++i;
        }
    }
    return out;
}

std::string character(int c) { return std::string(1, static_cast<char>(c)); }

// PC scan codes of the function keys: plain, Shift, Ctrl, Alt.
int functionScanCode(int number, int modifiers) {
    if (number >= 1 && number <= 10) {
        if (modifiers & TERMKEY_KEYMOD_ALT) return keys::scanAltF1 + number - 1;
        if (modifiers & TERMKEY_KEYMOD_CTRL) return 94 + number - 1;
        if (modifiers & TERMKEY_KEYMOD_SHIFT) return 84 + number - 1;
        return keys::scanF1 + number - 1;
    }
    if (number == 11 || number == 12) {
        int base = (modifiers & TERMKEY_KEYMOD_ALT)     ? 139
                   : (modifiers & TERMKEY_KEYMOD_CTRL)  ? 137
                   : (modifiers & TERMKEY_KEYMOD_SHIFT) ? 135
                                                        : 133;
        return base + number - 11;
    }
    return 0;
}

int keypadScanCode(TermKeySym sym, int modifiers) {
    bool ctrl = modifiers & TERMKEY_KEYMOD_CTRL;
    switch (sym) {
        case TERMKEY_SYM_UP: return keys::scanUp;
        case TERMKEY_SYM_DOWN: return keys::scanDown;
        case TERMKEY_SYM_LEFT: return ctrl ? 115 : keys::scanLeft;
        case TERMKEY_SYM_RIGHT: return ctrl ? 116 : keys::scanRight;
        case TERMKEY_SYM_HOME:
        case TERMKEY_SYM_FIND: return ctrl ? 119 : keys::scanHome;  // VT220 keypads call Home "Find"
        case TERMKEY_SYM_END:
        case TERMKEY_SYM_SELECT: return ctrl ? 117 : keys::scanEnd;  // and End "Select"
        case TERMKEY_SYM_PAGEUP: return ctrl ? 132 : keys::scanPgUp;
        case TERMKEY_SYM_PAGEDOWN: return ctrl ? 118 : keys::scanPgDn;
        case TERMKEY_SYM_INSERT: return keys::scanInsert;
        case TERMKEY_SYM_DELETE: return keys::scanDelete;
        default: return 0;
    }
}

int altScanCode(long c) {
    if (std::isalpha(static_cast<int>(c))) return keys::altLetterScanCode(static_cast<char>(c));
    if (c >= '1' && c <= '9') return 120 + static_cast<int>(c - '1');
    if (c == '0') return 129;
    if (c == '-') return 130;
    if (c == '=') return 131;
    return 0;
}

void translate(const TermKeyKey& k, std::vector<std::string>& out) {
    switch (k.type) {
        case TERMKEY_TYPE_UNICODE: {
            long c = k.code.codepoint;
            if ((k.modifiers & TERMKEY_KEYMOD_ALT) && c < 128) {
                if (int scan = altScanCode(c))
                    out.push_back(keys::extended(scan));
                else
                    out.push_back(character(static_cast<int>(c)));
                return;
            }
            if (k.modifiers & TERMKEY_KEYMOD_CTRL) {
                if (c == ' ' || c == '@' || c == '2')
                    out.push_back(keys::extended(3));  // Ctrl+@ is NUL
                else if (c >= 0x40 && c < 0x80)
                    out.push_back(character(static_cast<int>(c & 0x1F)));
                return;
            }
            if (c < 128) {
                out.push_back(character(static_cast<int>(c)));
            } else if (auto pc = unicodeToCp437(static_cast<char32_t>(c))) {
                out.push_back(character(*pc));
            }
            return;
        }
        case TERMKEY_TYPE_FUNCTION:
            if (int scan = functionScanCode(k.code.number, k.modifiers)) out.push_back(keys::extended(scan));
            return;
        case TERMKEY_TYPE_KEYSYM: {
            // The library leaves the symbol unset for some malformed sequences: read it as a number
            // and take only the symbols it can name.
            int raw = 0;
            std::memcpy(&raw, &k.code.sym, sizeof raw);
            if (raw < 0 || raw >= TERMKEY_N_SYMS) return;
            const auto sym = static_cast<TermKeySym>(raw);
            switch (sym) {
                case TERMKEY_SYM_BACKSPACE:
                case TERMKEY_SYM_DEL: out.push_back("\b"); return;
                case TERMKEY_SYM_TAB:
                    out.push_back((k.modifiers & TERMKEY_KEYMOD_SHIFT) ? keys::extended(15) : "\t");
                    return;
                case TERMKEY_SYM_ENTER:
                case TERMKEY_SYM_KPENTER: out.push_back("\r"); return;
                case TERMKEY_SYM_ESCAPE:
                    // Esc pressed twice in quick succession reads as Alt+Esc: it was two Escs.
                    out.push_back("\x1b");
                    if (k.modifiers & TERMKEY_KEYMOD_ALT) out.push_back("\x1b");
                    return;
                case TERMKEY_SYM_SPACE: out.push_back(" "); return;
                default:
                    if (int scan = keypadScanCode(sym, k.modifiers)) out.push_back(keys::extended(scan));
                    return;
            }
        }
        default: return;  // mouse reports, answers to queries, unknown sequences: consumed, no key
    }
}

void drain(KeyDecoder& d, std::vector<std::string>& out) {
    TermKeyKey k;
    while (termkey_getkey(d.termkey.get(), &k) == TERMKEY_RES_KEY) translate(k, out);
}

void push(KeyDecoder& d, std::string_view bytes, std::vector<std::string>& out) {
    std::string_view rest = bytes;
    while (!rest.empty()) {
        std::size_t taken = termkey_push_bytes(d.termkey.get(), rest.data(), rest.size());
        if (taken == static_cast<std::size_t>(-1)) taken = 0;  // a full buffer is an error to libtermkey
        rest.remove_prefix(taken);
        drain(d, out);
        if (taken == 0 && !rest.empty()) {
            // The buffer holds an unfinished sequence and is full: take it as typed.
            TermKeyKey k;
            if (termkey_getkey_force(d.termkey.get(), &k) == TERMKEY_RES_KEY)
                translate(k, out);
            else
                break;
        }
    }
}

bool termkeyHolds(const KeyDecoder& d) {
    return termkey_get_buffer_remaining(d.termkey.get()) < termkey_get_buffer_size(d.termkey.get());
}

// What libtermkey still holds is taken as typed.
void takeWhatWaits(KeyDecoder& d, std::vector<std::string>& out) {
    TermKeyKey k;
    for (int guard = 0; guard < 256 && termkeyHolds(d); ++guard) {
        if (termkey_getkey_force(d.termkey.get(), &k) != TERMKEY_RES_KEY) break;
        translate(k, out);
        drain(d, out);
    }
}

void pushPrepared(KeyDecoder& d, const PreparedKeyBytes& ready, std::vector<std::string>& out) {
    const std::string_view bytes = ready.bytes;
    std::size_t from = 0;
    for (const auto& [position, count] : ready.escKeys) {
        push(d, bytes.substr(from, position - from), out);
        takeWhatWaits(d, out);
        out.insert(out.end(), count, "\x1b");
        from = position;
    }
    push(d, bytes.substr(from), out);
}

}  // namespace

void TermKeyDeleter::operator()(TermKey* termkey) const noexcept { termkey_destroy(termkey); }

Result<KeyDecoder> openKeyDecoder(const char* term) {
    const std::string name = term && *term ? term : "xterm";
    int flags = TERMKEY_FLAG_NOTERMIOS | TERMKEY_FLAG_UTF8 | TERMKEY_FLAG_CONVERTKP | TERMKEY_FLAG_NOSTART;
    KeyDecoder d;
    d.termkey.reset(termkey_new_abstract(name.c_str(), flags));
    if (!d.termkey) return fail("the key decoder could not start for TERM=" + name);
    termkey_hook_terminfo_getstr(d.termkey.get(), withoutModifiedKeys, nullptr);
    if (!termkey_start(d.termkey.get())) return fail("the key decoder could not start for TERM=" + name);
    return d;
}

void feedBytes(KeyDecoder& d, std::string_view bytes, std::vector<std::string>& out) {
    std::string held = std::move(d.held);
    d.held.clear();
    pushPrepared(d, prepareKeyBytes(held + filterMeta(d, bytes), true, d.held), out);
}

bool sequencePending(const KeyDecoder& d) {
    return !d.held.empty() || !d.carry.empty() || (d.termkey && termkeyHolds(d));
}

void flushPending(KeyDecoder& d, std::vector<std::string>& out) {
    // What waited is all there is: the start of a UTF-8 character whose rest never came is a meta
    // key, and what is still unfinished then goes in as it is.
    std::string rest = std::move(d.held);
    d.held.clear();
    for (unsigned char b : d.carry) appendMeta(rest, b);
    d.carry.clear();
    if (!rest.empty()) {
        pushPrepared(d, prepareKeyBytes(std::move(rest), false, d.held), out);
    }
    takeWhatWaits(d, out);
}

}  // namespace console::term
