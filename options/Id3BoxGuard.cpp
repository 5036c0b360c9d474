/*
 * Watches key presses and focus loss of one ID3 line edit. The guard is made a child of the box,
 * so it goes with it. The constructor also installs a OneLineBox with the same limit, which
 * handles pastes and text set by code.
 */
#include "Id3BoxGuard.h"

#include "OneLineBox.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Empty text, as from arrow or modifier keys, is not typed text either.
bool IsTypedText(const QString &text)
{
    // Control characters (Backspace, Ctrl+C, Ctrl+V ...) are editing commands, not typed text.
    return !text.isEmpty() &&
           std::none_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

Id3BoxGuard::Id3BoxGuard(QLineEdit *box, Id3Box kind, int limit, bool isTrack)
    : QObject(box), m_box(box), m_kind(kind), m_limit(limit), m_isTrack(isTrack)
{
    new OneLineBox(box, limit);
    box->installEventFilter(this);
}

bool Id3BoxGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box)
        return false;
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Returning false lets the box handle the key as usual.
        if (!IsTypedText(text) || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        // A key is swallowed if it carries any character that this kind of box refuses.
        if (!std::all_of(text.begin(), text.end(), [this](QChar c) { return AcceptsTypedCharacter(m_kind, c); }))
            return true;
        // Typing also stops at the limit when the text came longer from the settings.
        const qsizetype length = m_box->text().size() - m_box->selectedText().size() + text.size();
        // The selection is replaced by the typed text. With 30 characters, 5 selected and one
        // typed, the result is 26, and the key is refused only above the limit.
        return length > m_limit;
    }
    if (event->type() == QEvent::FocusOut && m_isTrack) {
        // Only the track box is cut down, and only when the focus leaves. setText runs only if the
        // text changed, which avoids a needless textChanged.
        const QString limited = LimitTrack(m_box->text());
        if (limited != m_box->text())
            m_box->setText(limited);
    }
    return false;
}
