// vars — public and private variables, looked up by name.
//
// Owns: the variable table of one runtime, the visibility rules, typed handles, skeleton
// matching for memory files, and VALTYPE().
// Does not own: the values (value), fields of tables (workarea, reached through expr),
// memory-file bytes (memfile), TYPE(), which evaluates its text (expr).
// Calls below: platform value, runtime.
//
// Rules:
//  - Names are case-insensitive and compared on their first 10 characters.
//  - A new public variable holds false until it is assigned.
//  - A private variable hides a variable of the same name from its declaration until its
//    procedure returns, and the procedures called meanwhile see it (dynamic scope). A
//    procedure's privates are held by a PrivateFrame object on its stack.
//  - Every name has one symbol for the life of the runtime; a symbol holds the public value
//    (if declared) and the stack of privates. Symbols are never removed, so a handle (Var)
//    stays valid and always sees the binding visible at the time it is used.
// Invariants: PrivateFrames end in the reverse order of their creation; each private on a
// symbol's stack belongs to a live frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/value.h"

namespace platform {

class Runtime;

// The key of a name: upper case, first 10 characters.
std::string varKey(std::string_view name);

namespace detail {
struct Symbol {
    std::string key;        // see varKey
    bool isPublic = false;  // a public binding exists
    Value publicValue;
    struct Private {
        Value value;
        int frame;  // id of the PrivateFrame that declared it
    };
    std::vector<Private> privates;  // innermost last
    bool defined() const { return isPublic || !privates.empty(); }
};
}  // namespace detail

// A handle on one name: reads and writes whichever binding is visible when it is used.
class Var {
  public:
    Var() = default;
    const std::string& name() const { return sym_->key; }
    bool defined() const { return sym_->defined(); }
    // The visible value; nil when the name is not defined.
    const Value& get() const;
    // Assigns the visible binding; an undefined name becomes a public variable.
    void set(Value v) const;

  private:
    friend class Vars;
    friend class PrivateFrame;
    explicit Var(detail::Symbol* s) : sym_(s) {}
    detail::Symbol* sym_ = nullptr;
};

class Vars {
  public:
    Vars();
    ~Vars();
    Vars(const Vars&) = delete;
    Vars& operator=(const Vars&) = delete;

    // --- declare and find --------------------------------------------------------------
    // PUBLIC: declares a public variable (false when new; an existing one keeps its value)
    // and returns its handle.
    Var declarePublic(std::string_view name);
    // A handle on `name`, whether defined or not (programs take handles once, up front).
    Var handle(std::string_view name);
    // The visible value of `name`, or nullptr when no variable of that name is defined.
    const Value* find(std::string_view name) const;
    // Same, for a name already turned into its key (the expression evaluator's hot path).
    const Value* findKey(const std::string& key) const;
    // Assigns the visible variable of `name`; an undefined name becomes a public variable.
    void assign(std::string_view name, Value v);
    // Assigns the public variable of `name`, declaring it if needed (memory-file restore).
    void assignPublic(std::string_view name, Value v);
    // Every public variable becomes undefined; privates of running procedures stay.
    void releasePublics();

    // --- memory files ------------------------------------------------------------------
    // Keys of the defined variables (in the order their names first appeared) whose key
    // matches `skeleton` (when `like`) or does not match it (when not `like`).
    std::vector<std::string> namesMatching(std::string_view skeleton, bool like = true) const;

  private:
    friend class PrivateFrame;
    detail::Symbol* symbol(std::string_view name);
    const detail::Symbol* lookup(const std::string& key) const;

    std::vector<std::unique_ptr<detail::Symbol>> symbols_;  // order of first appearance
    std::unordered_map<std::string, detail::Symbol*> byKey_;
    int nextFrame_ = 0;
    std::vector<int> liveFrames_;
};

// The privates of one procedure run: declared through it, released when it ends.
class PrivateFrame {
  public:
    explicit PrivateFrame(Vars& vars);
    explicit PrivateFrame(Runtime& rt);
    ~PrivateFrame();
    PrivateFrame(const PrivateFrame&) = delete;
    PrivateFrame& operator=(const PrivateFrame&) = delete;

    // PRIVATE (or a parameter): hides the visible variable of `name` with a new one holding
    // `v` (nil when not given). Declaring a name twice in one frame only assigns it.
    Var declare(std::string_view name, Value v = Value());

  private:
    Vars& vars_;
    int id_;
    std::vector<detail::Symbol*> declared_;
};

// True when `key` matches the skeleton: '*' any run of characters, '?' any one character,
// letters compared without regard to case ("mf*" matches "MFDATEI").
bool skeletonMatch(std::string_view skeleton, std::string_view key);

// VALTYPE: the type letter of a value ("U", "L", "N", "C", "D", "A").
std::string valtype(const Value& v);

}  // namespace platform
