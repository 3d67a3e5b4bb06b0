// achoice — the choice list: scrolling core, drawing, moving keys and the callback protocol.
#include "platform/achoice.h"

#include <algorithm>
#include <optional>

#include "platform/get_edit.h"
#include "platform/keyboard.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace platform {

void ListView::keepVisible(int count) {
    if (cur < top) top = cur;
    if (cur >= top + height) top = cur - height + 1;
    top = std::clamp(top, 0, std::max(0, count - height));
}

namespace {

// The items of ACHOICE: an array of texts with its flags.
class ArraySource : public ItemSource {
  public:
    ArraySource(const std::vector<std::string>& items, const Selectable& sel)
        : items_(items), sel_(sel) {}
    int count() const override { return int(items_.size()); }
    const std::string& text(int i) const override { return items_[size_t(i)]; }
    bool selectable(int i) const override {
        if (sel_.each.empty()) return sel_.all;
        return size_t(i) >= sel_.each.size() || sel_.each[size_t(i)];
    }

  private:
    const std::vector<std::string>& items_;
    const Selectable& sel_;
};

// The first choosable item from i on in direction dir (+1 or -1); -1 when none.
int findSelectable(const ItemSource& src, int i, int dir) {
    for (; i >= 0 && i < src.count(); i += dir)
        if (src.selectable(i)) return i;
    return -1;
}

// The choosable item nearest to i, looking in direction dir first.
int snap(const ItemSource& src, int i, int dir) {
    if (src.count() == 0) return -1;
    i = std::clamp(i, 0, src.count() - 1);
    int found = findSelectable(src, i, dir);
    return found >= 0 ? found : findSelectable(src, i, -dir);
}

// Where a moving key goes: the raw target, the direction it looks in, and how far the
// window scrolls with it.
struct Move {
    int target;
    int dir;
    int scroll = 0;
};

// A running ACHOICE.
class ChoiceList {
  public:
    ChoiceList(Runtime& rt, int top, int left, int bottom, int right, const ItemSource& src,
               const ChoiceCallback& cb)
        : rt_(rt), top_(top), left_(left), right_(right), src_(src), cb_(cb) {
        view_.height = std::max(1, bottom - top + 1);
    }

    void start(int initial, int initialRow) {
        view_.cur = std::max(0, snap(src_, initial - 1, +1));
        view_.top = view_.cur - initialRow;
        view_.keepVisible(src_.count());
    }

    int run() {
        draw();
        if (findSelectable(src_, 0, +1) < 0) return noItem();
        for (;;) {
            int k = waitKey(rt_);
            if (runSetKey(rt_, k, cb_.name, 0, "")) {
                draw();
                continue;
            }
            std::optional<int> mode = navigate(k);
            draw();
            if (std::optional<int> result = answer(call(mode.value_or(ac::Exception))))
                return *result;
        }
    }

  private:
    // Draws every row of the window; rows past the last item are blank.
    void draw() {
        const ColorSet& c = rt_.screen.colors();
        int width = right_ - left_ + 1;
        for (int r = 0; r < view_.height; ++r) {
            int i = view_.top + r;
            std::string t = i < src_.count() ? src_.text(i) : std::string();
            t.resize(size_t(std::max(width, 0)), ' ');
            Attr a = c.standard;
            if (i < src_.count() && !src_.selectable(i))
                a = c.unselected;
            else if (i == view_.cur && i < src_.count())
                a = c.enhanced;
            rt_.screen.put(top_ + r, left_, t, a);
        }
        rt_.screen.setpos(top_ + view_.row(), left_);
    }

    // The move of a moving key; nullopt for any other key.
    std::optional<Move> moveOf(int k) const {
        const int cur = view_.cur, h = view_.height, n = src_.count();
        switch (k) {
            case key::Up:
                return Move{cur - 1, -1};
            case key::Down:
                return Move{cur + 1, +1};
            case key::PgUp:
                return Move{std::max(cur - h, 0), -1, -h};
            case key::PgDn:
                return Move{std::min(cur + h, n - 1), +1, h};
            case key::CtrlHome:
                return Move{view_.top, +1};
            case key::CtrlEnd:
                return Move{std::min(view_.top + h - 1, n - 1), -1};
            case key::CtrlPgUp:
                return Move{0, +1};
            case key::CtrlPgDn:
                return Move{n - 1, -1};
            default:
                return std::nullopt;
        }
    }

    // Carries out a moving key; returns the callback mode, nullopt for any other key.
    std::optional<int> navigate(int k) {
        std::optional<Move> m = moveOf(k);
        if (!m) return std::nullopt;
        bool up = k == key::Up || k == key::PgUp || k == key::CtrlHome || k == key::CtrlPgUp;
        int target = (k == key::Up || k == key::Down) ? findSelectable(src_, m->target, m->dir)
                                                      : snap(src_, m->target, m->dir);
        if (target < 0 || target == view_.cur) {
            if (up && view_.cur == findSelectable(src_, 0, +1)) return ac::HitTop;
            if (!up && view_.cur == findSelectable(src_, src_.count() - 1, -1))
                return ac::HitBottom;
            return ac::Idle;
        }
        view_.cur = target;
        view_.top += m->scroll;
        view_.keepVisible(src_.count());
        return ac::Idle;
    }

    int call(int mode) {
        if (cb_.fn) return cb_.fn(rt_, mode, view_.cur + 1, view_.row());
        if (mode == ac::NoItem) return ac::Abort;
        if (mode != ac::Exception) return ac::Continue;
        int k = lastkey(rt_);
        return k == key::Enter ? ac::Select : k == key::Esc ? ac::Abort : ac::Continue;
    }

    // Acts on the callback's answer; the result of ACHOICE when the list ends.
    std::optional<int> answer(int code) {
        switch (code) {
            case ac::Abort:
                return 0;
            case ac::Select:
                return view_.cur + 1;
            case ac::Goto:
                gotoLetter(lastkey(rt_));
                return std::nullopt;
            default:
                return std::nullopt;
        }
    }

    // The next choosable item, after the current one and then from the first, whose first
    // character is k's (either case).
    void gotoLetter(int k) {
        if (k < 1 || k > 255) return;
        std::uint8_t want = getedit::upperByte(std::uint8_t(k));
        int n = src_.count();
        for (int step = 1; step <= n; ++step) {
            int i = (view_.cur + step) % n;
            const std::string& t = src_.text(i);
            if (src_.selectable(i) && !t.empty() &&
                getedit::upperByte(std::uint8_t(t[0])) == want) {
                view_.cur = i;
                view_.keepVisible(n);
                draw();
                return;
            }
        }
    }

    // No item can be chosen: the callback is asked before each key until it ends the list.
    int noItem() {
        for (;;) {
            int code = call(ac::NoItem);
            if (code == ac::Abort || code == ac::Select) return 0;
            int k = waitKey(rt_);
            if (runSetKey(rt_, k, cb_.name, 0, "")) draw();
        }
    }

    Runtime& rt_;
    int top_, left_, right_;
    const ItemSource& src_;
    const ChoiceCallback& cb_;
    ListView view_;
};

}  // namespace

int achoice(Runtime& rt, int top, int left, int bottom, int right,
            const std::vector<std::string>& items, Selectable selectable, ChoiceCallback callback,
            int initial, int initialRow) {
    ArraySource src(items, selectable);
    ChoiceList list(rt, top, left, bottom, right, src, callback);
    list.start(initial, initialRow);
    return list.run();
}

}  // namespace platform
