// get — entry fields, the form list and the modal read (see get.h for the read's states).
#include "platform/get.h"

#include <algorithm>
#include <utility>

#include "platform/keyboard.h"
#include "platform/runtime.h"

namespace platform {

Accessor Accessor::of(Value& v) {
    return {[&v] { return v; }, [&v](const Value& x) { v = x; }};
}

Accessor Accessor::of(const Var& v) {
    return {[v] { return v.get(); }, [v](const Value& x) { v.set(x); }};
}

// --- entry fields ----------------------------------------------------------------------

namespace {

// The picture of a field, raising while the value cannot be edited; nothing when the
// callback skipped the error.
std::optional<getedit::Picture> pictureOrRaise(Runtime& rt, const Accessor& acc,
                                               std::string_view picture, const std::string& label) {
    auto pic = getedit::compilePicture(picture, acc.get(), rt.set);
    while (!pic) {  // the error callback may correct the variable and retry
        ErrorInfo e =
            makeError(eg::DataType, 0, "Eingabefeld kann diesen Wert nicht bearbeiten", {}, label);
        e.canretry = true;
        e.candefault = true;
        if (rt.err.raise(std::move(e)) == Outcome::Default) return std::nullopt;
        pic = getedit::compilePicture(picture, acc.get(), rt.set);
    }
    return pic;
}

}  // namespace

Get qrget(Runtime& rt, int row, int col, Accessor acc, std::string name, std::string_view picture,
          Valid valid, std::string label) {
    std::optional<getedit::Picture> pic =
        pictureOrRaise(rt, acc, picture, label.empty() ? name : label);
    Get g;
    g.row_ = row;
    g.col_ = col;
    g.name_ = std::move(name);
    g.acc_ = std::move(acc);
    if (!pic) {
        g.skipped_ = true;
        return g;
    }
    g.pic_ = std::move(*pic);
    g.valid_ = std::move(valid);
    g.color_ = rt.screen.colors().enhanced;
    g.display(rt);
    return g;
}

void Get::display(Runtime& rt) {
    if (skipped_) return;
    shown(rt, getedit::format(pic_, acc_.get(), rt.set));
}

void Get::shown(Runtime& rt, const std::string& text) const {
    rt.screen.put(row_, col_, hidden_ ? std::string(text.size(), ' ') : text, color_);
}

// --- editing one field -------------------------------------------------------------------

namespace {

// How the editing of one field ended.
enum class Exit { Next, Prev, End, Abort, Kill };

// Marks a read in progress for readkill and collects whether it changed a variable; however
// the read ends, it unmarks it and leaves the result for `updated`.
class ReadScope {
  public:
    explicit ReadScope(Runtime& rt) : rt_(rt) { rt_.reads.kill.push_back(false); }
    ~ReadScope() {
        rt_.reads.kill.pop_back();
        rt_.reads.updated = updated_;
    }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;
    bool killed() const { return rt_.reads.kill.back(); }
    void changed() { updated_ = true; }

  private:
    Runtime& rt_;
    bool updated_ = false;
};

bool isData(int k) { return k >= 32 && k <= 255; }

}  // namespace

// Edits one field until a key leaves it. Friend of Get.
class FieldEditor {
  public:
    // Where the field stands in its form: the read's options apply at its ends.
    struct Place {
        bool first = true, last = true;
    };

    FieldEditor(Runtime& rt, Get& g, ReadScope& scope, const std::string& caller,
                const ReadOptions& opt, Place place)
        : rt_(rt), g_(g), scope_(scope), caller_(caller), opt_(opt), place_(place) {}

    Exit run() {
        if (g_.skipped_) return Exit::Next;
        load();
        for (;;) {
            show();
            int k = waitKey(rt_);
            if (runBinding(k)) {
                if (scope_.killed()) return Exit::Kill;
            } else if (std::optional<Exit> e = onKey(k)) {
                return *e;
            }
        }
    }

  private:
    const getedit::Picture& pic() const { return g_.pic_; }

    void load() {
        loaded_ = g_.acc_.get();
        loadedText_ = getedit::format(pic(), loaded_, rt_.set);
        buf_.reset(pic(), loadedText_);
        edited_ = false;
    }

    // Called before every edit of the text; the first edit of a stand-in field clears it.
    void beginEdit() {
        if (g_.standIn_ && !edited_) buf_.reset(pic(), std::string(size_t(pic().width()), ' '));
        edited_ = true;
    }

    // The value the field's text stands for. An untouched text stands for the value it was
    // loaded from, so a number wider than the field ("***") or with more places than shown
    // survives Enter unchanged.
    std::optional<Value> entry() const {
        if (buf_.text == loadedText_) return loaded_;
        return getedit::parse(pic(), buf_.text, rt_.set);
    }

    void show() {
        g_.shown(rt_, buf_.text);
        int at = std::min(buf_.pos, std::max(pic().width() - 1, 0));
        rt_.screen.setpos(g_.row_, g_.col_ + at);
    }

    // Runs the key procedure bound to k; false when there is none. When the procedure
    // changed the field's variable, the field shows the new value.
    bool runBinding(int k) {
        Value before = g_.acc_.get();
        if (!runSetKey(rt_, k, caller_, 0, g_.name_)) return false;
        if (!scope_.killed() && !(g_.acc_.get() == before)) load();
        return true;
    }

    // Checks the entry and stores it. False (the field stays) when it is no valid entry or
    // the validation refuses it.
    bool store() {
        if (g_.standIn_ && !edited_) {  // an untouched stand-in is no entry
            g_.display(rt_);
            return true;
        }
        std::optional<Value> v = entry();
        if (!v || (g_.valid_ && !g_.valid_(*v))) {
            if (buf_.full(pic())) buf_.end(pic());
            refuse(v ? Refusal::Invalid : Refusal::Date);
            return false;
        }
        if (!(g_.acc_.get() == *v)) scope_.changed();
        g_.acc_.set(*v);
        g_.display(rt_);
        return true;
    }

    std::optional<Exit> leave(Exit how) {
        if (!store()) return std::nullopt;
        return how;
    }

    void refuse(Refusal what) const {
        if (opt_.refused) opt_.refused(what);
    }

    // Whether a movement key stays in the form here (ReadOptions::keepAtEnds).
    bool staysAt(bool end) const { return opt_.keepAtEnds && end; }

    std::optional<Exit> onKey(int k);

    Runtime& rt_;
    Get& g_;
    ReadScope& scope_;
    const std::string& caller_;
    const ReadOptions& opt_;
    Place place_;
    getedit::Buffer buf_;
    Value loaded_;
    std::string loadedText_;
    bool edited_ = false;  // a byte typed or deleted since the field was loaded
};

// One case per key of the read.
std::optional<Exit> FieldEditor::onKey(int k) {
    const getedit::Picture& p = pic();
    switch (k) {
        case key::Esc:
            return Exit::Abort;
        case key::Enter:
            return leave(Exit::Next);
        case key::Down:
            if (staysAt(place_.last)) return std::nullopt;
            return leave(Exit::Next);
        case key::Up:
            if (staysAt(place_.first)) return std::nullopt;
            return leave(Exit::Prev);
        case key::PgUp:
        case key::PgDn:
            if (staysAt(true)) return std::nullopt;
            return leave(Exit::End);
        case key::CtrlW:
            return leave(Exit::End);
        case key::Left:
            buf_.left(p);
            return std::nullopt;
        case key::Right:
            buf_.right(p);
            return std::nullopt;
        case key::Home:
            buf_.home(p);
            return std::nullopt;
        case key::End:
            buf_.end(p);
            return std::nullopt;
        case key::Backspace:
            beginEdit();
            buf_.backspace(p);
            return std::nullopt;
        case key::Del:
            beginEdit();
            buf_.del(p);
            return std::nullopt;
        case key::Ins:
            rt_.set.insert = !rt_.set.insert;
            return std::nullopt;
        default:
            break;
    }
    if (!isData(k)) return std::nullopt;
    if (buf_.full(p)) {  // a full field waits for a key that leaves it
        refuse(Refusal::Full);
        return std::nullopt;
    }
    beginEdit();
    if (!buf_.type(p, std::uint8_t(k), rt_.set.insert)) {
        refuse(Refusal::Byte);
        return std::nullopt;
    }
    return std::nullopt;
}

// --- the read ----------------------------------------------------------------------------

void readmodal(Runtime& rt, GetList& list, const std::string& caller, ReadOptions options) {
    if (list.empty()) return;
    std::vector<Get> fields = list.items;
    ReadScope scope(rt);
    size_t i = 0;
    while (i < fields.size()) {
        FieldEditor::Place place{i == 0, i + 1 == fields.size()};
        Exit e = FieldEditor(rt, fields[i], scope, caller, options, place).run();
        if (e == Exit::Next) {
            ++i;
        } else if (e == Exit::Prev && i > 0) {
            --i;
        } else {
            if (e == Exit::Kill) list.clear();
            return;
        }
    }
}

bool readkill(Runtime& rt, bool kill) {
    if (rt.reads.kill.empty()) return false;
    bool old = rt.reads.kill.back();
    rt.reads.kill.back() = kill;
    return old;
}

bool readkill(Runtime& rt) { return !rt.reads.kill.empty() && rt.reads.kill.back(); }

bool readsave(Runtime& rt, bool save) { return std::exchange(rt.reads.save, save); }
bool readsave(Runtime& rt) { return rt.reads.save; }
bool updated(Runtime& rt) { return rt.reads.updated; }
bool readinsert(Runtime& rt, bool on) { return std::exchange(rt.set.insert, on); }
bool readinsert(Runtime& rt) { return rt.set.insert; }

}  // namespace platform
