// The menu through its keyboard shortcuts, as a player presses them on the real window.
#include "WindowFixture.h"

#include "window/Style.h"

#include <QAction>
#include <QMenuBar>
#include <QStyleFactory>

#include <memory>

using namespace strawlot;
using namespace strawlot::test;

class MenuTest : public QObject {
    Q_OBJECT
private slots:
    // The game's style is Fusion but for the menu bar's mnemonic underline: "&File" looks exactly
    // as a plain "File" in Fusion, and the menu bar's overflow icon is Fusion's own when drawn.
    void theGamesStyleIsFusionWithTheMenuTitlesReadingAsTheyAlwaysDid()
    {
        auto drawn = [](QStyle *style, const QString &title) {
            QMainWindow window;
            window.setStyle(style);
            window.menuBar()->setStyle(style);
            window.menuBar()->addMenu(title);
            window.resize(200, 60);
            return window.menuBar()->grab().toImage();
        };
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QVERIFY(fusion);
        ui::GameStyle game;
        const QImage plain = drawn(fusion.get(), QStringLiteral("File"));
        QCOMPARE(drawn(&game, QStringLiteral("&File")), plain);
        QVERIFY(drawn(fusion.get(), QStringLiteral("&File")) != plain); // Fusion alone underlines the F

        const QStyle::StandardPixmap overflow = QStyle::SP_ToolBarHorizontalExtensionButton;
        for (int size : {16, 32})
            QCOMPARE(game.standardIcon(overflow).pixmap(size).toImage(),
                     fusion->standardIcon(overflow).pixmap(size).toImage());
        QCOMPARE(game.standardIcon(QStyle::SP_TitleBarCloseButton).pixmap(16).toImage(),
                 fusion->standardIcon(QStyle::SP_TitleBarCloseButton).pixmap(16).toImage());
    }

    void f1StartsAGameAndF3SwitchesTheSoundsFromAnyScreen()
    {
        RealWindow w;
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.w));
        QAction *sound = w->action(Control::mnusound);

        QTest::keyClick(w.w, Qt::Key_F3); // on the title screen: nothing starts
        QCOMPARE(sound->text(), QStringLiteral("Sounds off"));
        QVERIFY(!w.control(Control::Pictikku, 0)->isVisible());
        QVERIFY(w.control(Control::Pictitle1)->isVisible());

        QTest::keyClick(w.w, Qt::Key_F1);
        QVERIFY(w.control(Control::Pictikku, 0)->isVisible());
        QVERIFY(!w.control(Control::Pictitle1)->isVisible());
        QCOMPARE(w.rules.state().soundOff, 1);

        QTest::keyClick(w.w, Qt::Key_F3);
        QCOMPARE(sound->text(), QStringLiteral("Sounds on"));
        QCOMPARE(w.rules.state().soundOff, 0);

        // F1 in the middle of a draw lays out a fresh board.
        w.click(Control::Pictikku, 3);
        QVERIFY(!w.control(Control::Pictikku, 3)->isVisible());
        QTest::keyClick(w.w, Qt::Key_F1);
        QVERIFY(w.control(Control::Pictikku, 3)->isVisible());
        QCOMPARE(w.rules.state().drawsLeft[0], 10);
    }
};

QTEST_MAIN(MenuTest)
#include "menu_test.moc"
