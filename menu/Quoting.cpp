#include "menu/Quoting.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace menu {
namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameCharacter(char c) { return isLetter(c) || isDigit(c) || c == '_'; }

bool isOneOf(std::string_view word, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Commands that read their words as shell code, arithmetic or the name of a variable (in bash a
// subscript of a name is arithmetic, and arithmetic reads a variable named there as arithmetic
// again): no value in their words may hold anything but a number.
bool evaluatesItsWords(std::string_view name) {
    return isOneOf(name,
                   {"eval", "let", "[[", "trap", "declare", "typeset", "local", "readonly", "read", "unset",
                    "mapfile", "readarray", "alias", "getopts", "compgen", "complete", "bind", "wait"});
}

// Words after which the next word is a command's name again.
bool leadsToACommand(std::string_view word) {
    return isOneOf(word, {"if", "then", "else", "elif", "do", "while", "until", "!", "{", "time"});
}
// Words that end a compound command: only an operator may follow them.
bool endsACompound(std::string_view word) { return isOneOf(word, {"}", "fi", "done", "esac"}); }
// Words that run the command named after them (and their options).
bool runsTheNextWord(std::string_view word) {
    return isOneOf(word, {"command", "builtin", "coproc", "exec"});
}

// NAME=..., NAME+=..., NAME[...]=...
bool isAssignment(std::string_view word) {
    if (word.empty() || isDigit(word[0])) {
        return false;
    }
    std::size_t at = 0;
    while (at < word.size() && isNameCharacter(word[at])) ++at;
    if (at == 0) {
        return false;
    }
    if (at < word.size() && word[at] == '[') {
        const std::size_t close = word.find(']', at);
        if (close == std::string_view::npos) {
            return false;
        }
        at = close + 1;
    }
    if (at < word.size() && word[at] == '+') ++at;
    return at < word.size() && word[at] == '=';
}

// NAME[ without its ]: a subscript of an assignment being written.
bool isOpenSubscript(std::string_view word) {
    std::size_t at = 0;
    while (at < word.size() && isNameCharacter(word[at])) ++at;
    return at > 0 && !isDigit(word[0]) && at < word.size() && word[at] == '[' &&
           word.find(']', at) == std::string_view::npos;
}

enum class Kind {
    plain,       // the top level
    group,       // ( ... ) at any level
    command,     // $( ... )
    backquote,   // ` ... `
    single,      // '...'
    dbl,         // "..."
    arithmetic,  // $(( ... )), (( ... )), $[ ... ]
    subscript,   // [ ... ] inside ${ }
    parameter,   // ${ ... } with an operator
    comment,
};

bool holdsCommands(Kind k) {
    return k == Kind::plain || k == Kind::group || k == Kind::command || k == Kind::backquote;
}

// What the next word of a command is for.
enum class Role { word, target, number };

struct Word {
    bool active = false;
    std::string letters;     // its text without quotes and expansions
    bool expansion = false;  // it holds $..., $( ) or ` `
    bool quoted = false;     // it holds quotes or escapes
    Role role = Role::word;
};

struct Command {
    bool atStart = true;   // the next word may be the command's name
    bool empty = true;     // nothing of the command yet: an operator here is a syntax error
    bool options = false;  // after `command` and its kin: option words come first
    bool evaluating = false;
    bool dynamic = false;  // its name is made by an expansion: which command runs is not known
    bool doubleBracket = false;
    Role next = Role::word;
};

struct Level {
    Kind kind;
    Command cmd{};
    Word word{};
    int depth = 0;      // open parentheses (arithmetic) or brackets (subscript)
    char closer = ')';  // what ends an arithmetic level: ')' twice, or ']'
};

struct HereDocument {
    std::string delimiter;
    bool stripTabs = false;
    bool literal = false;
};

class Scanner {
public:
    explicit Scanner(std::string_view text) : t_(text) { stack_.push_back({Kind::plain}); }

    QuotePlace run() {
        while (i_ < t_.size()) {
            if (inBody_) {
                bodyLine();
            } else {
                step();
            }
        }
        return place();
    }

private:
    std::string_view t_;
    std::size_t i_ = 0;
    std::vector<Level> stack_;
    std::vector<HereDocument> announced_;
    HereDocument body_;
    bool inBody_ = false;
    std::string bodyLineSoFar_;  // of the body line the text ends in
    std::string delimiters_;     // of every here-document seen
    bool unmodelled_ = false;
    bool aliasSeen_ = false;
    int caseDepth_ = 0;             // case commands open at the top level
    bool endsAfterEscape_ = false;  // the text ends with an unescaped "$" or "\"

    char at(std::size_t k) const { return k < t_.size() ? t_[k] : '\0'; }
    bool atEnd(std::size_t k) const { return k >= t_.size(); }
    Level& top() { return stack_.back(); }

    // The nearest level that holds commands: the owner of the current word.
    Level& owner() {
        for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
            if (holdsCommands(it->kind)) {
                return *it;
            }
        }
        return stack_.front();
    }
    bool inside(Kind k) const {
        return std::any_of(stack_.begin(), stack_.end(), [k](const Level& l) { return l.kind == k; });
    }
    // True when the current character belongs to the owner's word (not to a nested command).
    bool directlyInWord() const {
        for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
            if (holdsCommands(it->kind)) {
                return true;
            }
            if (it->kind != Kind::single && it->kind != Kind::dbl) {
                return false;
            }
        }
        return true;
    }

    void beginWord() {
        Level& o = owner();
        if (!o.word.active) {
            o.word = Word{};
            o.word.active = true;
            o.word.role = o.cmd.next;
            o.cmd.next = Role::word;
            o.cmd.empty = false;
        }
    }
    void addLetter(char c) {
        beginWord();
        if (directlyInWord()) {
            owner().word.letters += c;
        }
    }
    void markExpansion() {
        beginWord();
        owner().word.expansion = true;
    }
    void markQuoted() {
        beginWord();
        owner().word.quoted = true;
    }

    void finishWord(Level& l) {
        if (!l.word.active) {
            return;
        }
        const Word w = l.word;
        l.word = Word{};
        Command& c = l.cmd;
        if (w.role != Role::word) {
            return;  // a redirection's target or a number
        }
        if (c.doubleBracket) {
            if (w.letters == "]]" && !w.expansion) {
                c.doubleBracket = false;
                c.evaluating = false;
            }
            return;
        }
        if (!w.expansion && !w.quoted && w.letters == "{") {
            c = Command{};  // "function f {": a group's first command comes next
            return;
        }
        if (c.atStart) {
            const std::string& name = w.letters;
            if (!w.expansion && isAssignment(name)) {
                return;
            }
            if (c.options && !name.empty() && name[0] == '-') {
                return;
            }
            if (!w.expansion && (leadsToACommand(name) || runsTheNextWord(name))) {
                c.options = runsTheNextWord(name) || name == "time";
                c.empty = leadsToACommand(name);
                return;
            }
            if (!w.expansion && endsACompound(name)) {
                if (name == "esac" && l.kind == Kind::plain && caseDepth_ > 0) --caseDepth_;
                return;
            }
            c.atStart = false;
            c.options = false;
            c.dynamic = w.expansion;
            // After an alias, any name may stand for one of the commands above (dash expands
            // aliases in a batch).
            c.evaluating = evaluatesItsWords(name) || aliasSeen_;
            aliasSeen_ = aliasSeen_ || name == "alias";
            c.doubleBracket = name == "[[";
            if (name == "case") {
                // Inside a level its patterns' ")" would be taken for the level's end.
                unmodelled_ = unmodelled_ || l.kind != Kind::plain;
                ++caseDepth_;
            }
            return;
        }
        if (!w.expansion && (w.letters == "-v" || w.letters == "-p")) {
            c.next = Role::number;  // test -v, printf -v, wait -p: the name of a variable
        }
    }
    void endCommand(Level& l) {
        finishWord(l);
        l.cmd = Command{};
    }
    // At an operator that needs a command in front of it. bash reports a syntax error where
    // there is none and reads on at the next line, outside whatever this line left open.
    void operatorAfter(Level& l) {
        finishWord(l);
        if (l.cmd.empty) {
            unmodelled_ = true;
        }
        endCommand(l);
    }
    // A ( ... ) or (( )) closed: its command has something in front of an operator.
    void compoundClosed() {
        Level& o = top();
        if (holdsCommands(o.kind) && !o.word.active) {
            o.cmd.empty = false;
        }
    }

    void push(Kind k) {
        stack_.push_back({k});
        if (holdsCommands(k)) {
            return;
        }
    }
    void pop() {
        if (stack_.size() > 1) {
            const Kind kind = top().kind;
            if (holdsCommands(kind)) {
                finishWord(top());
            }
            stack_.pop_back();
            if (kind == Kind::group) {
                compoundClosed();
            }
        }
    }

    // --- The characters -----------------------------------------------------------------------

    void step() {
        const char c = t_[i_];
        if (c == '\n' && top().kind != Kind::single && top().kind != Kind::dbl) {
            lineEnd();
            return;
        }
        switch (top().kind) {
            case Kind::comment: ++i_; return;
            case Kind::single: singleQuoted(c); return;
            case Kind::dbl: doubleQuoted(c); return;
            case Kind::arithmetic:
            case Kind::subscript: arithmetic(c); return;
            case Kind::parameter: parameter(c); return;
            default: commandText(c); return;
        }
    }

    void lineEnd() {
        ++i_;
        if (top().kind == Kind::comment) {
            stack_.pop_back();
        }
        if (!holdsCommands(top().kind)) {
            // A line end inside arithmetic or ${ }: nothing this scanner follows.
            unmodelled_ = true;
        } else if (!top().cmd.doubleBracket) {
            endCommand(top());
        }
        if (!announced_.empty()) {
            startBody();
        }
    }

    void startBody() {
        body_ = announced_.front();
        inBody_ = true;
        announced_.erase(announced_.begin());
        bodyLineSoFar_.clear();
    }

    void bodyLine() {
        const std::size_t end = t_.find('\n', i_);
        std::string_view line =
                t_.substr(i_, end == std::string_view::npos ? std::string_view::npos : end - i_);
        if (!body_.literal && line.find_first_of("$`\\") != std::string_view::npos) {
            unmodelled_ = true;  // expansions in the body
        }
        if (end == std::string_view::npos) {
            bodyLineSoFar_ = std::string(line);
            i_ = t_.size();
            return;
        }
        i_ = end + 1;
        while (body_.stripTabs && !line.empty() && line.front() == '\t') line.remove_prefix(1);
        if (line == body_.delimiter) {
            inBody_ = false;
            if (!announced_.empty()) {
                startBody();
            }
        }
    }

    void singleQuoted(char c) {
        ++i_;
        if (c == '\'') {
            stack_.pop_back();
        } else {
            if (c == '\n' && !announced_.empty()) unmodelled_ = true;
            if (c == '`' && inside(Kind::backquote)) unmodelled_ = true;
            addLetter(c);
        }
    }

    void doubleQuoted(char c) {
        if (c == '\\') {
            if (atEnd(i_ + 1)) {
                endsAfterEscape_ = true;
                ++i_;
                return;
            }
            if (inside(Kind::backquote)) unmodelled_ = true;
            if (at(i_ + 1) != '\n') addLetter(at(i_ + 1));
            i_ += 2;
            return;
        }
        if (c == '"') {
            ++i_;
            stack_.pop_back();
            return;
        }
        if (c == '`') {
            if (inside(Kind::backquote)) unmodelled_ = true;
            markExpansion();
            ++i_;
            push(Kind::backquote);
            return;
        }
        if (c == '$') {
            dollar(true);
            return;
        }
        if (c == '\n' && !announced_.empty()) unmodelled_ = true;
        addLetter(c);
        ++i_;
    }

    void arithmetic(char c) {
        Level& l = top();
        ++i_;
        if (c == '(' || (c == '[' && l.closer == ']')) {
            ++l.depth;
        } else if (c == ')' && l.closer == ')') {
            if (l.depth > 0) {
                --l.depth;
            } else if (at(i_) == ')') {
                ++i_;
                stack_.pop_back();
                compoundClosed();
            } else {
                unmodelled_ = true;  // "$( (" after all
                stack_.pop_back();
            }
        } else if (c == ']' && l.closer == ']') {
            if (l.depth > 0) {
                --l.depth;
            } else {
                stack_.pop_back();
            }
        } else if (c == '$') {
            --i_;
            dollar(false);
        } else if (c == '`') {
            push(Kind::backquote);
        } else if (c == '\'' || c == '"' || c == '\\') {
            unmodelled_ = true;
            if (c == '\\') {
                ++i_;
            } else {
                push(c == '\'' ? Kind::single : Kind::dbl);
            }
        }
    }

    // ${ with an operator: read on as far as its "}", quotes and expansions included.
    void parameter(char c) {
        Level& l = top();
        ++i_;
        switch (c) {
            case '}':
                if (l.depth > 0) {
                    --l.depth;
                } else {
                    stack_.pop_back();
                }
                return;
            case '{': ++l.depth; return;
            case '\\': ++i_; return;
            case '\'': push(Kind::single); return;
            case '"': push(Kind::dbl); return;
            case '`': push(Kind::backquote); return;
            case '[':
                push(Kind::subscript);
                top().closer = ']';
                return;
            case '$':
                --i_;
                dollar(false);
                return;
            default: return;
        }
    }

    // At "$": what follows it.
    void dollar(bool inDoubleQuotes) {
        const char n = at(i_ + 1);
        if (atEnd(i_ + 1)) {
            endsAfterEscape_ = true;
            ++i_;
            return;
        }
        if (n == '(' && at(i_ + 2) == '(') {
            markExpansion();
            i_ += 3;
            push(Kind::arithmetic);
            return;
        }
        if (n == '(') {
            markExpansion();
            i_ += 2;
            push(Kind::command);
            return;
        }
        if (n == '[') {
            markExpansion();
            i_ += 2;
            push(Kind::arithmetic);
            top().closer = ']';
            return;
        }
        if (n == '{') {
            markExpansion();
            i_ += 2;
            std::size_t k = i_;
            if (isLetter(at(k)) || at(k) == '_') {
                while (isNameCharacter(at(k))) ++k;
            } else if (isDigit(at(k))) {
                while (isDigit(at(k))) ++k;
            } else if (at(k) != '\0' && std::strchr("@*#?-$!", at(k)) != nullptr) {
                ++k;
            }
            if (k > i_ && at(k) == '}') {
                i_ = k + 1;  // ${NAME}
                return;
            }
            unmodelled_ = true;
            i_ = k;
            push(Kind::parameter);
            return;
        }
        if (!inDoubleQuotes && (n == '\'' || n == '"')) {
            // $'...' and $"...": strings with rules of their own.
            unmodelled_ = true;
            markQuoted();
            i_ += 2;
            if (n == '"') {
                push(Kind::dbl);
                return;
            }
            // Its letters still count for a command's name ($'eval' is eval).
            while (!atEnd(i_) && t_[i_] != '\'') {
                if (t_[i_] == '\\') ++i_;
                if (!atEnd(i_)) addLetter(t_[i_]);
                ++i_;
            }
            if (atEnd(i_)) {
                push(Kind::single);  // the text ends inside it
            } else {
                ++i_;
            }
            return;
        }
        if (isLetter(n) || n == '_') {
            markExpansion();
            i_ += 1;
            while (isNameCharacter(at(i_))) ++i_;
            return;
        }
        if (isDigit(n) || (n != '\0' && std::strchr("@*#?-$!", n) != nullptr)) {
            markExpansion();
            i_ += 2;
            return;
        }
        addLetter('$');
        ++i_;
    }

    // Text in a level that holds commands.
    void commandText(char c) {
        Level& l = top();
        Command& cmd = l.cmd;
        const char n = at(i_ + 1);
        switch (c) {
            case ' ':
            case '\t':
                finishWord(l);
                ++i_;
                return;
            case ';':
                if (n == ';' || n == '&') {
                    endCommand(l);  // the end of a case pattern's commands, which may be none
                    i_ += 2;
                    if (at(i_) == '&') ++i_;
                    return;
                }
                operatorAfter(l);
                ++i_;
                return;
            case '&':
                if (n == '>') {
                    finishWord(l);
                    i_ += at(i_ + 2) == '>' ? 3 : 2;
                    cmd.next = Role::target;
                    cmd.empty = false;
                    return;
                }
                if (n == '&' && cmd.doubleBracket) {
                    finishWord(l);
                    i_ += 2;
                    return;
                }
                operatorAfter(l);
                i_ += n == '&' ? 2 : 1;
                return;
            case '|':
                if (n == '|' && cmd.doubleBracket) {
                    finishWord(l);
                    i_ += 2;
                    return;
                }
                operatorAfter(l);
                i_ += (n == '|' || n == '&') ? 2 : 1;
                return;
            case '(':
                if (cmd.doubleBracket) {
                    unmodelled_ = true;
                    finishWord(l);
                    ++i_;
                    return;
                }
                if (l.word.active) {
                    if (n == ')') {  // f() { ...; }
                        finishWord(l);
                        i_ += 2;
                        l.cmd = Command{};
                        return;
                    }
                    unmodelled_ = true;  // x=( ... ), @( ... )
                } else if (n == '(') {   // (( )), also for (( ; ; ))
                    i_ += 2;
                    push(Kind::arithmetic);
                    return;
                } else if (!cmd.atStart && caseDepth_ == 0) {
                    unmodelled_ = true;  // a syntax error, after which bash reads on
                }
                endCommand(l);
                ++i_;
                push(Kind::group);
                return;
            case ')':
                ++i_;
                if (cmd.doubleBracket) {
                    unmodelled_ = true;
                    finishWord(l);
                    return;
                }
                if (l.kind == Kind::group || l.kind == Kind::command) {
                    pop();
                } else {
                    // The end of a case pattern; anywhere else a syntax error.
                    unmodelled_ = unmodelled_ || caseDepth_ == 0 || l.kind != Kind::plain;
                    endCommand(l);
                }
                return;
            case '<':
            case '>': redirection(c, n); return;
            case '#':
                if (!l.word.active) {
                    if (l.kind != Kind::plain && l.kind != Kind::group) unmodelled_ = true;
                    if (inside(Kind::command) || inside(Kind::backquote)) unmodelled_ = true;
                    finishWord(l);
                    ++i_;
                    push(Kind::comment);
                    return;
                }
                addLetter(c);
                ++i_;
                return;
            case '`':
                ++i_;
                if (l.kind == Kind::backquote) {
                    pop();
                    return;
                }
                markExpansion();
                push(Kind::backquote);
                return;
            case '\'':
            case '"':
                if (inside(Kind::backquote)) unmodelled_ = true;
                markQuoted();
                ++i_;
                push(c == '"' ? Kind::dbl : Kind::single);
                return;
            case '\\':
                if (atEnd(i_ + 1)) {
                    endsAfterEscape_ = true;
                    ++i_;
                    return;
                }
                if (inside(Kind::backquote)) unmodelled_ = true;
                i_ += 2;
                if (n == '\n') {
                    return;  // a line join
                }
                markQuoted();
                addLetter(n);
                return;
            case '$': dollar(false); return;
            default:
                addLetter(c);
                ++i_;
                return;
        }
    }

    void redirection(char c, char n) {
        Level& l = top();
        if (l.cmd.doubleBracket) {
            // A comparison to bash; to dash, which has no [[, a redirection or a here-document.
            unmodelled_ = true;
        }
        // A number right in front is the file descriptor, not a word.
        if (l.word.active && !l.word.expansion && !l.word.quoted && !l.word.letters.empty() &&
            std::all_of(l.word.letters.begin(), l.word.letters.end(), isDigit)) {
            l.word = Word{};
        } else {
            finishWord(l);
        }
        if (c == '<' && n == '<' && at(i_ + 2) == '<') {
            unmodelled_ = true;  // a here-string
            i_ += 3;
            l.cmd.next = Role::target;
            return;
        }
        if (c == '<' && n == '<') {
            i_ += 2;
            const bool stripTabs = at(i_) == '-';
            if (stripTabs) ++i_;
            hereDocument(stripTabs);
            return;
        }
        if (n == '(') {
            unmodelled_ = true;  // a process substitution
            i_ += 2;
            push(Kind::command);
            return;
        }
        if (n == '&') {
            i_ += 2;
            if (at(i_) == '-') {
                ++i_;  // closes the descriptor
                // Right after the "-", bash starts a new word (where "#" opens a comment) but
                // dash reads on in the same target word and expands it.
                if (!atEnd(i_) && std::strchr(" \t\n;&|()<>", t_[i_]) == nullptr) unmodelled_ = true;
                return;
            }
            l.cmd.next = Role::number;  // bash reads the target twice
            return;
        }
        i_ += (n == '>' || n == '|' || (c == '<' && n == '>')) ? 2 : 1;
        l.cmd.next = Role::target;
    }

    // After "<<" or "<<-": the delimiter word, plain or quoted as a whole.
    void hereDocument(bool stripTabs) {
        while (at(i_) == ' ' || at(i_) == '\t') ++i_;
        HereDocument doc;
        doc.stripTabs = stripTabs;
        bool odd = false;
        while (!atEnd(i_) && std::strchr(" \t\n;&|()<>", t_[i_]) == nullptr) {
            const char c = t_[i_];
            if (c == '\'' || c == '"') {
                doc.literal = true;
                const std::size_t close = t_.find(c, i_ + 1);
                const std::size_t end = close == std::string_view::npos ? t_.size() : close;
                const std::string_view inner = t_.substr(i_ + 1, end - i_ - 1);
                doc.delimiter += inner;
                odd = odd || close == std::string_view::npos ||
                      inner.find_first_of("$`\\\n") != std::string_view::npos;
                i_ = close == std::string_view::npos ? t_.size() : close + 1;
            } else if (c == '\\') {
                doc.literal = true;
                doc.delimiter += at(i_ + 1);
                i_ += 2;
            } else {
                odd = odd || !(isNameCharacter(c) || c == '.' || c == '-');
                doc.delimiter += c;
                ++i_;
            }
        }
        if (odd || doc.delimiter.empty() || inside(Kind::command) || inside(Kind::backquote) ||
            inside(Kind::dbl)) {
            unmodelled_ = true;
        }
        delimiters_ += doc.delimiter + '\n';
        announced_.push_back(doc);
    }

    // --- The place at the end ---------------------------------------------------------------

    QuotePlace place() {
        QuotePlace p;
        auto atLeast = [&p](ValueRule r) { p.rule = std::max(p.rule, r); };
        if (inBody_) {
            p.context = QuoteContext::hereDocument;
            atLeast(ValueRule::safeText);
            p.delimiters = body_.delimiter + '\n';
            p.wordSoFar = bodyLineSoFar_;
            if (unmodelled_) {
                atLeast(ValueRule::safeWord);
                p.delimiters = delimiters_;
            }
            return p;
        }
        if (unmodelled_) {
            atLeast(ValueRule::safeWord);
            p.delimiters = delimiters_;
        }
        if (endsAfterEscape_) atLeast(ValueRule::safeWord);
        for (const Level& l : stack_) {
            switch (l.kind) {
                case Kind::backquote: atLeast(ValueRule::safeWord); break;
                case Kind::arithmetic:
                case Kind::subscript: atLeast(ValueRule::number); break;
                default: break;
            }
            if (holdsCommands(l.kind)) {
                if (l.cmd.evaluating) atLeast(ValueRule::number);
                if (l.cmd.dynamic) atLeast(ValueRule::safeWord);
            }
        }
        const Level& o = owner();
        const Role role = o.word.active ? o.word.role : o.cmd.next;
        if (role == Role::number) atLeast(ValueRule::number);
        if (o.cmd.atStart && o.word.active && isOpenSubscript(o.word.letters)) atLeast(ValueRule::number);
        p.wordSoFar = o.word.active ? o.word.letters : "";
        p.commandName = o.cmd.atStart && role == Role::word && !o.cmd.doubleBracket;
        switch (top().kind) {
            case Kind::single: p.context = QuoteContext::singleQuoted; break;
            case Kind::dbl: p.context = QuoteContext::doubleQuoted; break;
            case Kind::comment: p.context = QuoteContext::inert; break;
            default: p.context = QuoteContext::unquoted; break;
        }
        return p;
    }
};

constexpr std::string_view safePunctuation = "._-/,:@+=";

bool isAccentedLetter(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 128 && code <= 165;  // code page 437: the accented letters
}

bool fitsRule(char c, ValueRule rule) {
    switch (rule) {
        case ValueRule::anything: return true;
        case ValueRule::safeText:
            if (c == ' ') return true;
            [[fallthrough]];
        case ValueRule::safeWord:
            return isLetter(c) || isDigit(c) || isAccentedLetter(c) ||
                   safePunctuation.find(c) != std::string_view::npos;
        case ValueRule::number: return isDigit(c) || std::strchr("+-.,", c) != nullptr;
    }
    return false;
}

std::string ruleMessage(ValueRule rule) {
    switch (rule) {
        case ValueRule::safeText: return "Allowed: letters, digits, blank, . _ - / , : @ + =";
        case ValueRule::safeWord: return "Allowed: letters, digits and . _ - / , : @ + =";
        case ValueRule::number: return "Allowed: digits and + - . ,";
        case ValueRule::anything: break;
    }
    return "";
}

bool isSafeCharacter(char c) {
    return c != '\0' && (isLetter(c) || isDigit(c) || std::strchr("@%+=:,./_~-", c) != nullptr);
}

std::string singleQuotedText(std::string_view value) {
    std::string out;
    for (char c : value) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out;
}

}  // namespace

QuotePlace quotePlaceAfter(std::string_view textSoFar) { return Scanner(textSoFar).run(); }

console::Result<std::string> quoteTyped(std::string_view value, const QuotePlace& place) {
    // The prompts take no line break; one would end the line the scanner read the place in.
    if (value.find_first_of("\r\n") != std::string_view::npos) {
        return console::fail("Not allowed: a line break");
    }
    if (place.rule != ValueRule::anything) {
        for (char c : value) {
            if (c == '\0' || !fitsRule(c, place.rule)) {
                return console::fail(ruleMessage(place.rule));
            }
        }
        // A line of a here-document that became its delimiter would end it early, and the
        // author's text after it would run as commands.
        for (std::size_t start = 0; !value.empty() && start < place.delimiters.size();) {
            const std::size_t end = place.delimiters.find('\n', start);
            const std::string_view delimiter = std::string_view(place.delimiters).substr(start, end - start);
            if (delimiter.find(value) != std::string_view::npos) {
                return console::fail("Not allowed: part of " + std::string(delimiter) +
                                     ", the end of a text");
            }
            start = end + 1;
        }
        return std::string(value);
    }
    if (value.find('\0') != std::string_view::npos) {
        return console::fail("Not allowed: a zero character");
    }
    if (place.context == QuoteContext::inert) {
        return std::string(value);
    }
    // printf -v, test -v and their kin read a word "-v..." holding "[" as a subscript.
    if ((place.wordSoFar + std::string(value.substr(0, 1))).starts_with('-') &&
        value.find('[') != std::string_view::npos) {
        return console::fail("Not allowed: [ in a word that begins with -");
    }
    std::string out;
    switch (place.context) {
        case QuoteContext::unquoted: {
            const bool safe = std::all_of(value.begin(), value.end(), isSafeCharacter);
            // At a command's name "NAME=..." would be an assignment: quoted, it stays a name.
            if (safe && !(place.commandName && value.find('=') != std::string_view::npos)) {
                return std::string(value);
            }
            return "'" + singleQuotedText(value) + "'";
        }
        case QuoteContext::singleQuoted: return singleQuotedText(value);
        case QuoteContext::doubleQuoted:
            for (char c : value) {
                if (c == '$' || c == '`' || c == '\\' || c == '"') {
                    out += '\\';
                }
                out += c;
            }
            return out;
        case QuoteContext::inert:
        case QuoteContext::hereDocument: break;  // see above, and always under a rule
    }
    return std::string(value);
}

console::Result<std::string> quoteTypedAfter(std::string_view textSoFar, std::string_view value) {
    return quoteTyped(value, quotePlaceAfter(textSoFar));
}

std::string shellWord(std::string_view text) {
    if (!text.empty() && std::all_of(text.begin(), text.end(), isSafeCharacter)) {
        return std::string(text);
    }
    return "'" + singleQuotedText(text) + "'";
}

}  // namespace menu
