#pragma once

#include "LoginItem.h"

#include <QString>

// Launch at login as an XDG autostart entry: the file
// $XDG_CONFIG_HOME/autostart/quillbox.desktop that starts this program.
class XdgAutostart final : public LoginItem
{
public:
    // `program`: the executable the entry starts (empty: this program).
    explicit XdgAutostart(QString program = {});

    // The entry's file.
    static QString entryPath();
    // `program` as the entry's Exec value: in double quotes where it holds a
    // reserved character, "%" doubled, then escaped as a string value.
    static QString execValue(const QString &program);

    // The entry exists and is neither hidden nor switched off.
    bool isEnabled() const override;
    // Writes the entry whole (or removes it); false when that failed, with
    // the entry left as it was.
    bool setEnabled(bool enabled) override;

private:
    QString m_program;
};
