#pragma once

#include <QCheckBox>

// A check box with the three values of the options: 0 clear, 1 ticked, 2 grayed. Grayed comes only from
// code (the settings); a person's click goes between clear and ticked, from grayed to ticked.
class OptionCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit OptionCheckBox(const QString &text, QWidget *parent = nullptr);

    int value() const;
    // Runs the change handling only when the value really changes.
    void setValue(int value);

signals:
    void valueChanged(int value);

protected:
    void nextCheckState() override;
};
