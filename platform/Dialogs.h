#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace Platform {

// Answers of a message box, as the program compares them.
enum Answer : int {
    AnswerOk = 1,
    AnswerCancel = 2,
    AnswerAbort = 3,
    AnswerRetry = 4,
    AnswerIgnore = 5,
    AnswerYes = 6,
    AnswerNo = 7,
};

// Message box style: one button set plus one icon, added (Exclamation + AbortRetryIgnore = 50).
enum Style : int {
    OkOnly = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
};

inline const QString ApplicationTitle = QStringLiteral("Corvalen");

// The modal dialogs of the program. Tests replace them with scripted answers.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // Shows a modal message box and returns the Answer of the button pressed. An empty title shows
    // the application's title.
    virtual int messageBox(QWidget *parent, const QString &text, int style, const QString &title) = 0;
    // Several files of one folder; full paths, empty when cancelled.
    virtual QStringList openFileNames(QWidget *parent, const QString &title, const QString &filter) = 0;
    // One folder; its path, empty when cancelled.
    virtual QString existingDirectory(QWidget *parent, const QString &title) = 0;
};

// Dialogs of the running program: QMessageBox and QFileDialog.
class WidgetDialogs final : public Dialogs
{
public:
    int messageBox(QWidget *parent, const QString &text, int style, const QString &title) override;
    QStringList openFileNames(QWidget *parent, const QString &title, const QString &filter) override;
    QString existingDirectory(QWidget *parent, const QString &title) override;
};

} // namespace Platform
