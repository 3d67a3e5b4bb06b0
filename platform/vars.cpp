// vars — the variable table: symbols, public and private bindings, skeleton matching.
#include "platform/vars.h"

#include <cassert>
#include <cctype>

#include "platform/runtime.h"

namespace platform {

// Keys are upper case and cut to their first 10 characters, so "customerName1" and "CUSTOMERNA"
// both give the key "CUSTOMERNA" and share one symbol.
std::string varKey(std::string_view name) {
    std::string key;
    for (size_t i = 0; i < name.size() && key.size() < 10; ++i)
        key += char(std::toupper((unsigned char)name[i]));
    return key;
}

// get returns a reference, so a name without a binding needs a nil that outlives every call; a
// default Value is nil.
static const Value kNil;

// The binding a name shows: the innermost private, else the public.
static Value* visible(detail::Symbol& s) {
    if (!s.privates.empty()) return &s.privates.back().value;
    return s.isPublic ? &s.publicValue : nullptr;
}
static const Value* visible(const detail::Symbol& s) {
    if (!s.privates.empty()) return &s.privates.back().value;
    return s.isPublic ? &s.publicValue : nullptr;
}

const Value& Var::get() const {
    const Value* v = visible(*sym_);
    return v ? *v : kNil;
}

// Writes into whatever binding the name shows. A name with none becomes public with `v` itself,
// not with the false that declarePublic gives.
void Var::set(Value v) const {
    if (Value* slot = visible(*sym_)) {
        *slot = std::move(v);
        return;
    }
    sym_->isPublic = true;
    sym_->publicValue = std::move(v);
}

Vars::Vars() = default;
Vars::~Vars() = default;

// Creates the symbol on first use. Symbols are held by unique_ptr, so the pointers in byKey_ and
// in every Var stay valid as symbols_ grows.
detail::Symbol* Vars::symbol(std::string_view name) {
    std::string key = varKey(name);
    auto it = byKey_.find(key);
    if (it != byKey_.end()) return it->second;
    symbols_.push_back(std::make_unique<detail::Symbol>());
    detail::Symbol* s = symbols_.back().get();
    s->key = key;
    byKey_.emplace(std::move(key), s);
    return s;
}

const detail::Symbol* Vars::lookup(const std::string& key) const {
    auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : it->second;
}

// An existing public keeps its value; only a new one starts as false.
Var Vars::declarePublic(std::string_view name) {
    detail::Symbol* s = symbol(name);
    if (!s->isPublic) {
        s->isPublic = true;
        s->publicValue = Value(false);
    }
    return Var(s);
}

Var Vars::handle(std::string_view name) { return Var(symbol(name)); }

const Value* Vars::findKey(const std::string& key) const {
    const detail::Symbol* s = lookup(key);
    return s ? visible(*s) : nullptr;
}

const Value* Vars::find(std::string_view name) const { return findKey(varKey(name)); }

void Vars::assign(std::string_view name, Value v) { Var(symbol(name)).set(std::move(v)); }

// Writes the public binding even while a private hides it; get then still shows the private until
// its frame ends.
void Vars::assignPublic(std::string_view name, Value v) {
    detail::Symbol* s = symbol(name);
    s->isPublic = true;
    s->publicValue = std::move(v);
}

// With `like` false, the result is the defined names that do not match. Names come in the order
// their symbols were created.
std::vector<std::string> Vars::namesMatching(std::string_view skeleton, bool like) const {
    std::vector<std::string> names;
    for (const auto& s : symbols_)
        if (s->defined() && skeletonMatch(skeleton, s->key) == like) names.push_back(s->key);
    return names;
}

// Frame ids only grow, so each frame's bindings can be told apart by id. liveFrames_ is the stack
// that the destructor's checks rely on.
PrivateFrame::PrivateFrame(Vars& vars) : vars_(vars), id_(++vars.nextFrame_) {
    vars_.liveFrames_.push_back(id_);
}

PrivateFrame::PrivateFrame(Runtime& rt) : PrivateFrame(rt.vars) {}

// Privates are popped in the reverse order of their declaration; frames are strictly
// nested because they live on the C++ stack of the procedures that own them.
PrivateFrame::~PrivateFrame() {
    assert(!vars_.liveFrames_.empty() && vars_.liveFrames_.back() == id_);
    for (auto it = declared_.rbegin(); it != declared_.rend(); ++it) {
        assert(!(*it)->privates.empty() && (*it)->privates.back().frame == id_);
        (*it)->privates.pop_back();
    }
    vars_.liveFrames_.pop_back();
}

Var PrivateFrame::declare(std::string_view name, Value v) {
    assert(vars_.liveFrames_.back() == id_);  // only the running procedure declares
    detail::Symbol* s = vars_.symbol(name);
    // A second declaration of a name in the same frame overwrites its binding instead of pushing
    // another. This keeps one entry in declared_ per binding, which the destructor pops.
    if (!s->privates.empty() && s->privates.back().frame == id_) {
        s->privates.back().value = std::move(v);
    } else {
        s->privates.push_back({std::move(v), id_});
        declared_.push_back(s);
    }
    return Var(s);
}

// '*' matches any run, even an empty one, by trying every suffix of `key`. '?' matches exactly one
// character, and other characters compare without case. For "A*" against "ABC": A equals A, then
// '*' with the rest of the skeleton empty matches the suffix "" of "BC".
bool skeletonMatch(std::string_view sk, std::string_view key) {
    if (sk.empty()) return key.empty();
    if (sk[0] == '*') {
        for (size_t i = 0; i <= key.size(); ++i)
            if (skeletonMatch(sk.substr(1), key.substr(i))) return true;
        return false;
    }
    if (key.empty()) return false;
    bool same = sk[0] == '?' || std::toupper((unsigned char)sk[0]) == std::toupper((unsigned char)key[0]);
    return same && skeletonMatch(sk.substr(1), key.substr(1));
}

std::string valtype(const Value& v) { return std::string(1, v.typeLetter()); }

}  // namespace platform
