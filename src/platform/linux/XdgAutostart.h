#pragma once

#include "LoginItem.h"

#include <QString>

// Launch at login as an XDG autostart entry: the file
// $XDG_CONFIG_HOME/autostart/quillbox.desktop that starts the installed
// program with the login argument.
class XdgAutostart final : public LoginItem
{
public:
    // `program`: the executable the entry starts (empty: the installed one,
    // see program()).
    explicit XdgAutostart(QString program = {});

    // The program an entry starts: the one given, else the "quillbox" found
    // on PATH (the installed one, also when this one runs from a build), else
    // this program.
    QString program() const;
    // The entry's Exec value: the program and the login argument.
    QString execLine() const;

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
    void renew() override;

private:
    QString m_program;
};
