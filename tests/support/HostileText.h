#pragma once
#include <QLineEdit>
#include <QStringList>
#include <gtest/gtest.h>

// What people, scanners and pasted text bring into a text box.
inline QStringList hostileTexts()
{
    return {QString(10000 / 8, QChar(u'x')).replace(QStringLiteral("x"), QStringLiteral("Ab'\"; <&")),
            QStringLiteral("a\tb\r\nc"),
            QStringLiteral("'; DROP TABLE usertable; --"),
            QStringLiteral("<script>alert(1)</script>"),
            QStringLiteral("\u200Fright to left"),
            QStringLiteral("😀 emoji"),
            QStringLiteral("nul") + QChar(u'\0') + QStringLiteral("inside")};
}

// Types into a box as the keyboard would: the box's own limits apply.
inline void typeInto(QLineEdit* box, const QString& text)
{
    box->clear();
    box->insert(text);
}

// Messages the windows made themselves, not database or driver errors passed through.
inline void expectOwnMessages(const QStringList& messages)
{
    for (const QString& m : messages)
        for (const char* leak : {"syntax", "QSQLITE", "QPSQL", "Unable to", "near \"", "ERROR:"})
            EXPECT_FALSE(m.contains(QLatin1String(leak), Qt::CaseInsensitive)) << m.left(200).toStdString();
}
