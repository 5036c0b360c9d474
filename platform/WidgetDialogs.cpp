/*
 * Turns dialog requests into Qt dialogs: ask maps the button set and icon onto a QMessageBox and
 * maps the clicked button back to an Answer, while the two choosers wrap QFileDialog. Each dialog
 * opens window-modal through open(), deletes itself when closed and reports through its finished
 * signal, so the result reaches the caller later, through a handler that guarded drops once its
 * context is gone. WindowDialogs forwards each request to another Dialogs, putting its own window
 * in place of the parent.
 */
#include "WidgetDialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace Platform {

namespace {

// The Qt buttons a box shows, and the one that Enter presses.
struct ButtonSet
{
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
};

ButtonSet buttonsOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        // Ok goes on to the single-Ok set below, as does any value the switch does not name.
        break;
    case Buttons::OkCancel:
        return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok};
    case Buttons::AbortRetryIgnore:
        return {QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Abort};
    case Buttons::YesNoCancel:
        return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes};
    case Buttons::YesNo:
        return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes};
    case Buttons::RetryCancel:
        return {QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry};
    case Buttons::YesAllNoAllCancel:
        return {QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll | QMessageBox::Cancel,
                QMessageBox::Yes};
    }
    return {QMessageBox::Ok, QMessageBox::Ok};
}

QMessageBox::Icon iconOf(Icon icon)
{
    switch (icon) {
    case Icon::None:
        break;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// A button that is not named here, such as NoButton when nothing was clicked, ends as Cancel.
Answer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Abort:
        return Answer::Abort;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Ignore:
        return Answer::Ignore;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::YesToAll:
        return Answer::YesToAll;
    case QMessageBox::NoToAll:
        return Answer::NoToAll;
    default:
        return Answer::Cancel; // Cancel, and the close button of a box without one
    }
}

} // namespace

namespace {

// A handler that is dropped once its context is gone; without a context it always runs.
template<typename Handler> auto guarded(const QObject *context, Handler done)
{
    // alive turns null when the context is destroyed; hasContext tells that case apart from a
    // context that was null from the start, whose handler must still run. For example, if the
    // context dies before the box is answered, alive is null and hasContext is true, so done is
    // skipped. An empty handler is never called.
    return [alive = QPointer<const QObject>(context), hasContext = context != nullptr,
            done = std::move(done)](const auto &result) {
        if (done && (!hasContext || alive))
            done(result);
    };
}

} // namespace

struct WindowDialogs::Window
{
    // A QPointer, so window() gives null rather than a dangling pointer once the window is
    // destroyed.
    QPointer<QWidget> widget;
};

// m_dialogs is only referenced, so the wrapped Dialogs must outlive this object.
WindowDialogs::WindowDialogs(Dialogs &dialogs, QWidget *window)
    : m_dialogs(dialogs), m_window(std::make_unique<Window>(Window{window}))
{}

WindowDialogs::~WindowDialogs() = default;

QWidget *WindowDialogs::window() const
{
    return m_window->widget;
}

void WindowDialogs::ask(QWidget *, const QString &text, MessageStyle style, const QString &title,
                        const QObject *context, AnswerHandler done)
{
    // The caller's parent is ignored: the dialog goes over this object's window, or gets null once
    // that window is gone.
    m_dialogs.ask(window(), text, style, title, context, std::move(done));
}

void WindowDialogs::chooseFiles(QWidget *, const QString &title, const QString &filter, const QObject *context,
                                FilesHandler done)
{
    m_dialogs.chooseFiles(window(), title, filter, context, std::move(done));
}

void WindowDialogs::chooseFolder(QWidget *, const QString &title, const QObject *context, FolderHandler done)
{
    m_dialogs.chooseFolder(window(), title, context, std::move(done));
}

void WidgetDialogs::ask(QWidget *parent, const QString &text, MessageStyle style, const QString &title,
                        const QObject *context, AnswerHandler done)
{
    const ButtonSet set = buttonsOf(style.buttons);
    auto *box =
        new QMessageBox(iconOf(style.icon), title.isEmpty() ? ApplicationTitle : title, text, set.buttons, parent);
    box->setDefaultButton(set.defaultButton);
    // The box frees itself once closed, so nothing else keeps or deletes it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    auto answer = guarded(context, std::move(done));
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, answer] { answer(answerOf(box->standardButton(box->clickedButton()))); });
    // open() returns at once; the answer comes only through finished, so code after ask cannot
    // rely on it.
    box->open();
}

void WidgetDialogs::chooseFiles(QWidget *parent, const QString &title, const QString &filter, const QObject *context,
                                FilesHandler done)
{
    auto *dialog = new QFileDialog(parent, title, QString(), filter);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setFilter(dialog->filter() & ~QDir::CaseSensitive); // "*.flac" takes "SONG.FLAC" too
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto chosen = guarded(context, std::move(done));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, chosen](int result) {
        // A rejected dialog hands over an empty list, so the handler runs also when nothing was
        // chosen.
        chosen(result == QDialog::Accepted ? dialog->selectedFiles() : QStringList());
    });
    dialog->open();
}

void WidgetDialogs::chooseFolder(QWidget *parent, const QString &title, const QObject *context, FolderHandler done)
{
    auto *dialog = new QFileDialog(parent, title);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto chosen = guarded(context, std::move(done));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, chosen](int result) {
        const QStringList folders = dialog->selectedFiles();
        // Cancel, or an accepted dialog with no selection, gives the handler an empty string.
        chosen(result == QDialog::Accepted && !folders.isEmpty() ? folders.first() : QString());
    });
    dialog->open();
}

} // namespace Platform
