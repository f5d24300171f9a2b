// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own dialogs and buttons in Italian, whatever the desktop's language: the texts a user
// meets in the folder chooser and in every message box's buttons.
#include "platform/qt/QtItalianTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class tst_QtItalianTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The desktop may speak anything: an English one is the case that matters.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(InstallQtItalianTranslations(*QCoreApplication::instance()));
    }

    void standardButtonsSpeakItalian_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Annulla") << int(QDialogButtonBox::Cancel) << u"Annulla"_s;
        QTest::newRow("Apri") << int(QDialogButtonBox::Open) << u"Apri"_s;
        QTest::newRow("Sì") << int(QDialogButtonBox::Yes) << u"Sì"_s;
        QTest::newRow("Chiudi") << int(QDialogButtonBox::Close) << u"Chiudi"_s;
    }

    void standardButtonsSpeakItalian()
    {
        QFETCH(int, button);
        QFETCH(QString, caption);
        QDialogButtonBox box{QDialogButtonBox::StandardButton(button)};
        const QString shown =
            box.button(QDialogButtonBox::StandardButton(button))->text().remove(u'&');
        QCOMPARE(shown, caption);
    }

    // Qt's own folder chooser (the one used where the desktop offers none).
    void folderChooserSpeaksItalian()
    {
        QFileDialog chooser(nullptr, u"Cartella"_s);
        chooser.setOption(QFileDialog::DontUseNativeDialog);
        chooser.setFileMode(QFileDialog::Directory);
        QStringList captions;
        for (const QPushButton* button : chooser.findChildren<QPushButton*>())
            captions << button->text().remove(u'&');
        for (const QLabel* label : chooser.findChildren<QLabel*>())
            captions << label->text().remove(u'&');
        QVERIFY2(captions.contains(u"Annulla"_s), qPrintable(captions.join(u" | "_s)));
        QVERIFY2(!captions.contains(u"Cancel"_s), qPrintable(captions.join(u" | "_s)));
        QVERIFY2(!captions.contains(u"Look in:"_s), qPrintable(captions.join(u" | "_s)));
    }

    void numbersAreWrittenTheItalianWay() { QCOMPARE(QLocale().toString(1.5, 'f', 1), u"1,5"_s); }
};

QTEST_MAIN(tst_QtItalianTranslations)
#include "tst_QtItalianTranslations.moc"
