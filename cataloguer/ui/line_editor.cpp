/*
 * One-line field editor: Editor holds the text, the cursor offset p_ and the insert flag, and
 * EditLine builds one per call and runs it. Run first uses the optional pre-typed key, then reads
 * keys, sending extended ones to Extended and plain ones to Plain until either returns true. Each
 * edit redraws the field. At the end the field is rewritten in its finished colours, and the
 * ending key goes both into the result and into console.screen.
 */
#include "cataloguer/ui/line_editor.h"

#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

// Initial text longer than this is cut before editing.
constexpr std::size_t kMaxText = 80;

class Editor {
  public:
    Editor(Console& console, const EditField& field, const std::string& initial)
        : console_(console), field_(field), text_(initial.substr(0, kMaxText)) {}

    EditResult Run(dos::Key firstKey) {
        HideCursor(console_);
        Redraw();
        ShowInsertMode();
        for (;;) {
            console_.services.screen.GotoXY(field_.column + static_cast<int>(p_), field_.row);
            dos::Key key = firstKey;
            // A zero character means no pre-typed key is left, so one is read. A pre-typed key is
            // used once and then cleared.
            if (key.ch == 0) {
                key = ReadKey(console_);
            } else {
                firstKey = dos::Key{};
            }
            if (key.extended ? Extended(key.ch) : Plain(key.ch)) break;
        }
        HideCursor(console_);
        // The finished field uses colourFieldBg + 8 as its text colour on the window background,
        // in place of the editing colours.
        SetColours(console_, console_.config.colourFieldBg + 8, console_.config.colourBackground);
        WriteAt(console_, field_.column, field_.row, Fit(text_, field_.maxLength));
        console_.screen.editorEndingKey = result_.endingKey;
        result_.text = text_;
        return result_;
    }

  private:
    // True when the key ends the editor.
    bool Extended(std::uint8_t scan) {
        switch (scan) {
            case dos::keys::kHome:
                p_ = 0;
                break;
            case dos::keys::kEnd:
                p_ = text_.size();
                break;
            case dos::keys::kLeft:
                if (p_ > 0) --p_;
                break;
            case dos::keys::kRight:
                if (p_ < text_.size()) ++p_;
                break;
            case dos::keys::kUp:
            case dos::keys::kDown:
                if (!field_.arrowsEnd) break;
                result_.endingKey = scan;
                return true;
            case dos::keys::kIns:
                // Insert mode can only be toggled while the text is shorter than the field, so a
                // full field stays in overwrite.
                if (Length() < field_.maxLength) {
                    insert_ = !insert_;
                    ShowInsertMode();
                }
                break;
            case dos::keys::kDel:
                if (p_ < text_.size()) {
                    text_.erase(p_, 1);
                    Redraw();
                }
                break;
            case dos::keys::kCtrlEnd:
                text_.erase(p_);
                Redraw();
                break;
            default:
                break;
        }
        return false;
    }

    bool Plain(std::uint8_t ch) {
        if (field_.upperCase) ch = UpperKey(ch);
        if (ch == dos::keys::kEnter) {
            result_.endingKey = 0;
            return true;
        }
        if (ch == dos::keys::kEsc) {
            // Esc with escAllowed off only beeps. Otherwise the text is cleared, so the result
            // carries an empty string with escaped set.
            if (!field_.escAllowed) {
                Beep(console_, 200, 100);
                return false;
            }
            text_.clear();
            result_.escaped = true;
            return true;
        }
        if (ch == dos::keys::kBackspace) {
            if (p_ > 0) {
                text_.erase(--p_, 1);
                Redraw();
            }
            return false;
        }
        if (ch < ' ') return false;
        const bool digitOk = !field_.digitsOnly || (ch >= '0' && ch <= '9');
        // A character past the field's end, or a non-digit in a digits-only field, is refused with
        // a low beep: with maxLength 8 and p_ 8, nothing more is taken.
        if (static_cast<int>(p_) >= field_.maxLength || !digitOk) {
            Beep(console_, 200, 100);
            return false;
        }
        const std::size_t at = p_++;
        if (insert_) {
            text_.insert(at, 1, static_cast<char>(ch));
            Redraw();
        } else {
            // Overwrite rewrites only the changed cell, or appends when the cursor is past the
            // text.
            if (at < text_.size())
                text_[at] = static_cast<char>(ch);
            else
                text_ += static_cast<char>(ch);
            SetColours(console_, console_.config.colourFieldFg, console_.config.colourFieldBg);
            console_.services.screen.GotoXY(field_.column + static_cast<int>(at), field_.row);
            console_.services.screen.WriteChar(ch);
        }
        // A full field drops back to overwrite with the normal cursor, so characters typed after a
        // later cursor move replace text instead of pushing it past maxLength.
        if (Length() >= field_.maxLength) {
            insert_ = false;
            NormalCursor(console_);
        }
        return false;
    }

    int Length() const { return static_cast<int>(text_.size()); }

    void Redraw() {
        SetColours(console_, console_.config.colourFieldFg, console_.config.colourFieldBg);
        WriteAt(console_, field_.column, field_.row, Fit(text_, field_.maxLength));
    }

    void ShowInsertMode() {
        if (insert_)
            InsertCursor(console_);
        else
            NormalCursor(console_);
    }

    Console& console_;
    const EditField& field_;
    std::string text_;
    std::size_t p_ = 0;
    bool insert_ = false;
    EditResult result_;
};

}  // namespace

EditResult EditLine(Console& console, const EditField& field, const std::string& initial,
                    std::uint8_t firstKey, bool firstKeyExtended) {
    Editor editor(console, field, initial);
    return editor.Run(dos::Key{firstKey, firstKeyExtended, 0});
}

}  // namespace voltary
