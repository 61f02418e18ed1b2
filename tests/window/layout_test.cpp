// The window as created: every control's place, size, text, colours and visibility, and its fonts.
#include "WindowFixture.h"

#include "window/Looks.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>
#include <random>

using namespace strawlot;
using namespace strawlot::test;

namespace {

struct Want {
    Control c;
    int index;
    QRect rect;
    QString text;      // for labels and buttons
    QColor colour;     // text colour of a label, fill of a stick or line
    bool visible;
};

const QColor yellow(255, 255, 0), white(255, 255, 255), black(0, 0, 0), green(0, 255, 0);

// Written out from the layout as a player would measure it, not read from the window's own table.
std::vector<Want> expected()
{
    std::vector<Want> w = {
        {Control::Lblstrawlot, 0, {8, 8, 785, 81}, "STRAWLOT", yellow, false},
        {Control::Lblohje, 0, {184, 128, 433, 17}, "DRAW ANY MATCHSTICK YOU WANT!", white, false},
        {Control::Cmdfinal, 0, {320, 152, 161, 21}, "CONTINUE!", {}, false},
        {Control::Cmdjatko, 0, {696, 272, 97, 33}, "", {}, false},
        {Control::Picvedettyxl, 0, {48, 112, 713, 9}, {}, yellow, false},
        {Control::Picvedettypitka, 0, {192, 112, 425, 9}, {}, yellow, false},
        {Control::Picvedettykeski, 0, {264, 112, 281, 9}, {}, yellow, false},
        {Control::Picvedettylyhyt, 0, {336, 112, 137, 9}, {}, yellow, false},
        {Control::Lblbonus1, 0, {184, 176, 217, 17}, "BONUSSTICK 1", black, false},
        {Control::Lblbonus2, 0, {400, 176, 217, 17}, "BONUSSTICK 2", black, false},
        {Control::Lbltotal, 0, {696, 224, 97, 17}, "Total bonus:", white, false},
        {Control::Lbltb, 0, {696, 240, 97, 17}, "", white, false},
        {Control::Lblpointsots, 0, {40, 320, 241, 17}, "POINTS FROM THIS ROUND", black, false},
        {Control::Lblearlots, 0, {40, 336, 241, 17}, "POINTS FROM EARLIER ROUNDS", black, false},
        {Control::Lblrnroots, 0, {40, 352, 241, 17}, "ROUND NUMBER", black, false},
        {Control::Lblhiots, 0, {40, 368, 241, 17}, "HI-SCORE", black, false},
        {Control::Lblfreeots, 0, {40, 384, 241, 17}, "FREE GAME STICKS", black, false},
        {Control::Lblpoints, 0, {280, 320, 481, 17}, " 0", black, false},
        {Control::Lblearl, 0, {280, 336, 481, 17}, " 0", black, false},
        {Control::Lblround, 0, {280, 352, 481, 17}, " 1", black, false},
        {Control::Lblhi, 0, {280, 368, 481, 17}, " 100000", black, false},
        {Control::Lblfree, 0, {280, 384, 481, 17}, " 0", black, false},
        {Control::Pictitle1, 0, {112, 8, 545, 102}, {}, {}, true},
        {Control::Pictitle2, 0, {152, 16, 537, 102}, {}, {}, true},
        {Control::Pictitle3, 0, {208, 24, 420, 102}, {}, {}, true},
        {Control::Picviiva, 0, {656, 48, 59, 19}, {}, {}, true},
    };
    const int sticks[] = {60, 84, 108, 132, 156, 216, 240, 264, 288, 372, 396, 420, 528, 552, 672, 696};
    for (int i = 0; i < 16; ++i)
        w.push_back({Control::Pictikku, i, {sticks[i], 224, 9, 49}, {}, yellow, false});
    const int bonusSticks[] = {216, 232, 248, 264, 280, 296, 312, 328, 344, 360, 480, 496, 512, 528};
    for (int i = 0; i < 14; ++i)
        w.push_back({Control::Picbtikku, i, {bonusSticks[i], 256, 9, 49}, {}, yellow, false});
    for (int g = 0; g < 5; ++g)
        w.push_back({Control::Lblleft, g, {40 + 144 * g, 176, 145, 17}, "10", black, false});
    const char *plus[] = {"+10", "-1", "+8", "-2", "+6", "-3", "+4", "-4", "DOUBLE", "-10"};
    for (int i = 0; i < 10; ++i) {
        w.push_back({Control::Lbllong, i, {40 + 72 * i, 272, 73, 17}, i % 2 ? "SHORT" : "LONG", black, false});
        w.push_back({Control::Lblplus, i, {40 + 72 * i, 288, 73, 17}, plus[i], black, false});
    }
    const char *prizes[] = {"Chances to win:", "11 000 pts", "12 000 pts", "13 000 pts", "14 000 pts", "15 000 pts",
                            "16 000 pts", "17 000 pts", "18 000 pts", "19 000 pts", "20 000 pts", "Chances to win:",
                            "Double bonus", "Half bonus", "Normal bonus", "Free game-stick"};
    const QPoint prizeAt[] = {{8, 120}, {8, 144}, {8, 160}, {8, 176}, {8, 192}, {8, 208}, {8, 224}, {8, 240},
                              {8, 256}, {8, 272}, {8, 288}, {696, 120}, {696, 144}, {696, 160}, {696, 176}, {696, 192}};
    for (int i = 0; i < 16; ++i)
        w.push_back({Control::Lblchance, i, {prizeAt[i], QSize(97, 17)}, prizes[i], white, false});
    // Lines, by their end points.
    auto line = [&](Control c, int i, int x1, int y1, int x2, int y2, bool visible) {
        w.push_back({c, i, QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))),
                     {}, yellow, visible});
    };
    line(Control::Line1, 0, 40, 320, 40, 400, true);
    line(Control::Line1, 1, 280, 320, 280, 400, true);
    line(Control::Line1, 2, 760, 320, 760, 400, true);
    for (int k = 0; k < 6; ++k)
        line(Control::Line1, 3 + k, 760, 320 + 16 * k, 40, 320 + 16 * k, true);
    const int tall[] = {40, 184, 328, 472, 616, 760};
    for (int k = 0; k < 6; ++k)
        line(Control::Line2, k, tall[k], 176, tall[k], 304, true);
    const int low[] = {112, 256, 400, 544, 688};
    for (int k = 0; k < 5; ++k)
        line(Control::Line2, 6 + k, low[k], 272, low[k], 304, true);
    const int across[] = {304, 288, 272, 192, 176};
    for (int k = 0; k < 5; ++k)
        line(Control::Line2, 11 + k, 40, across[k], 760, across[k], true);
    line(Control::Line3, 0, 184, 176, 616, 176, false);
    line(Control::Line3, 1, 184, 192, 616, 192, false);
    line(Control::Line3, 2, 184, 304, 616, 304, false);
    line(Control::Line3, 3, 184, 176, 184, 304, false);
    line(Control::Line3, 4, 400, 176, 400, 304, false);
    line(Control::Line3, 5, 616, 176, 616, 304, false);
    return w;
}

// A window as created, before its load handler, with every control made as they are after its
// first frame.
// A session's window with every control made, before the load handler has run.
struct Created {
    Created() { w.makeEveryControl(); }
    ui::Session session;
    ui::Frmstrawlot &w = session.form();
};

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    void everyControlIsWhereItsRowSays()
    {
        Created created;
        const QImage pixels = created.w.surface()->grab().toImage();
        for (const Want &want : expected()) {
            const QString what = QStringLiteral("control %1[%2]").arg(int(want.c)).arg(want.index);
            QWidget *ctl = created.w.control(want.c, want.index);
            QVERIFY2(ctl, qPrintable(what));
            QCOMPARE(ctl->geometry(), want.rect);
            QVERIFY2(ctl->isVisibleTo(created.w.surface()) == want.visible, qPrintable(what));
            QVERIFY2(ctl->isEnabled(), qPrintable(what));
            if (auto *label = qobject_cast<QLabel *>(ctl)) {
                QCOMPARE(label->text(), want.text);
                QCOMPARE(label->palette().color(QPalette::WindowText), want.colour);
                QCOMPARE(label->palette().color(QPalette::Window), QColor(128, 128, 128));
                QVERIFY(label->autoFillBackground());
            } else if (auto *button = qobject_cast<QPushButton *>(ctl)) {
                QCOMPARE(button->text(), want.text);
            } else if (want.colour.isValid() && want.visible) {
                // Visible sticks and lines are drawn whole in their colour.
                const QRect r = want.rect;
                QCOMPARE(QColor(pixels.pixel(r.center())), want.colour);
                QCOMPARE(QColor(pixels.pixel(r.topLeft())), want.colour);
                QCOMPARE(QColor(pixels.pixel(r.bottomRight())), want.colour);
            }
        }
    }

    // Controls are made when first asked for; in whatever order, each lies in the stacking order of
    // the control table, above the rows before it and below the rows after it.
    void controlsLieInTheTablesOrderWhateverOrderTheyAreMadeIn_data()
    {
        QTest::addColumn<QList<int>>("order");
        QList<int> forwards;
        for (int row = 0; row < static_cast<int>(controlTable().size()); ++row)
            forwards << row;
        QList<int> backwards(forwards.rbegin(), forwards.rend());
        QList<int> shuffled = forwards;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(20261213));
        QTest::newRow("table order") << forwards;
        QTest::newRow("backwards") << backwards;
        QTest::newRow("shuffled") << shuffled;
    }

    void controlsLieInTheTablesOrderWhateverOrderTheyAreMadeIn()
    {
        QFETCH(QList<int>, order);
        ui::Frmstrawlot w;
        const auto &table = controlTable();
        for (int row : order)
            if (!table[static_cast<size_t>(row)].areas.empty()) // the menu's item is no control of the board
                QVERIFY(w.control(table[static_cast<size_t>(row)].id));
        QList<QWidget *> stacked;
        for (const ControlRow &row : table)
            for (int i = 0; i < static_cast<int>(row.areas.size()); ++i)
                stacked << w.madeControl(row.id, i);
        QCOMPARE(w.surface()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly), stacked);
    }

    void theWindowHasItsCaptionMenuAndAFixedClientArea()
    {
        Created created;
        QCOMPARE(created.w.windowTitle(), QStringLiteral("STRAWLOT"));
        created.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&created.w));
        QCOMPARE(created.w.surface()->size(), QSize(800, 450));
        QCOMPARE(created.w.minimumSize(), created.w.maximumSize());
        QCOMPARE(created.w.surface()->y(), created.w.menuBar()->height());
        const auto menus = created.w.menuBar()->actions();
        QCOMPARE(menus.size(), 1);
        QCOMPARE(menus[0]->text(), QStringLiteral("&File")); // Alt+F, drawn without the underline
        QStringList items, keys;
        for (QAction *a : menus[0]->menu()->actions()) {
            items << a->text();
            keys << a->shortcut().toString();
        }
        QCOMPARE(items, (QStringList{"Start", "Sounds on", "Quit"}));
        QCOMPARE(keys, (QStringList{"F1", "F3", ""}));
        QCOMPARE(created.w.control(Control::Lblquellum)->palette().color(QPalette::WindowText), green);
        QCOMPARE(created.w.control(Control::Lblwritten)->palette().color(QPalette::WindowText), green);
    }

    void theGamesFaceIsAHeavyItalicAndTheRestItsSmallInterfaceFont()
    {
        Created created;
        for (Control c : {Control::Lblstrawlot, Control::Lblohje, Control::Cmdfinal, Control::Lblpoints,
                          Control::Lblleft, Control::Lblquellum, Control::Lblbonus1}) {
            const QFontInfo info(created.w.control(c)->font());
            QVERIFY2(info.italic(), qPrintable(info.family()));
            QVERIFY2(info.weight() >= QFont::Black, qPrintable(info.family()));
            QVERIFY2(info.family() == "Arial Black" || info.family() == "Lato", qPrintable(info.family()));
        }
        QCOMPARE(created.w.control(Control::Lblohje)->font().pixelSize(), 13);
        QCOMPARE(created.w.control(Control::Lblquellum)->font().pixelSize(), 16);
        QCOMPARE(created.w.control(Control::Lblstrawlot)->font().pixelSize(), 64);
        // The small interface font a desktop without a theme gives: DejaVu Sans of 12 pixels.
        for (Control c : {Control::Cmdjatko, Control::Lbltotal, Control::Lbltb, Control::Lblchance}) {
            const QFontInfo info(created.w.control(c)->font());
            QVERIFY(!info.italic());
            QCOMPARE(info.weight(), int(QFont::Normal));
            QCOMPARE(info.family(), QStringLiteral("DejaVu Sans"));
            QCOMPARE(info.pixelSize(), 12);
        }
    }

    // A desktop theme sets the application's font and palette (GNOME's own font, a dark scheme):
    // every control keeps the font and colours it has without one, and the menu bar follows.
    void aDesktopsFontAndPaletteReachNoControl()
    {
        struct Look {
            QFont font;
            QPalette palette;
        };
        auto looks = [] {
            Created created;
            std::vector<Look> all;
            for (const ControlRow &row : controlTable())
                for (int i = 0; i < static_cast<int>(row.areas.size()); ++i) {
                    const QWidget *w = created.w.control(row.id, i);
                    all.push_back({w->font(), w->palette()});
                }
            return std::pair{all, created.w.menuBar()->palette().color(QPalette::Window)};
        };
        const auto [plain, plainMenu] = looks();

        const QFont appFont = QApplication::font();
        const QPalette appPalette = QApplication::palette();
        QFont desktopFont(QStringLiteral("DejaVu Serif"));
        desktopFont.setPointSize(15);
        desktopFont.setBold(true);
        desktopFont.setStretch(QFont::Expanded);
        desktopFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        QPalette dark(QColor(50, 50, 50), QColor(40, 40, 40));
        dark.setColor(QPalette::ButtonText, QColor(240, 240, 240));
        dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
        QApplication::setFont(desktopFont);
        QApplication::setPalette(dark);
        const auto [themed, themedMenu] = looks();
        QApplication::setFont(appFont);
        QApplication::setPalette(appPalette);

        QCOMPARE(themed.size(), plain.size());
        for (size_t i = 0; i < plain.size(); ++i) {
            QVERIFY2(themed[i].font == plain[i].font, qPrintable(themed[i].font.toString() + " is not "
                                                                 + plain[i].font.toString()));
            for (int group = 0; group < QPalette::NColorGroups; ++group)
                for (int role = 0; role < QPalette::NColorRoles; ++role) {
                    const auto g = QPalette::ColorGroup(group);
                    const auto r = QPalette::ColorRole(role);
                    QCOMPARE(themed[i].palette.color(g, r), plain[i].palette.color(g, r));
                }
        }
        QCOMPARE(themedMenu, dark.color(QPalette::Window));
        QVERIFY(plainMenu != themedMenu);
    }

    void everyTextTheGameCanShowFitsItsControl()
    {
        Created created;
        struct Text { Control c; QString text; };
        QList<Text> texts = {
            {Control::Lblohje, "XL STICK (+40 POINTS AND DOUBLE POINTS)"},
            {Control::Lblohje, "FINAL POINTS : -9223372036854775808"},
            {Control::Lblohje, "DRAW ANY BONUSSTICK YOU WANT!"},
            {Control::Lblpoints, "-9223372036854775808"},
            {Control::Lblearlots, "POINTS FROM EARLIER ROUNDS"},
            {Control::Lblstrawlot, "STRAWLOT"},
            {Control::Lbltb, " 40000"},
            {Control::Lbltotal, "Total bonus:"},
            {Control::Cmdfinal, "CONTINUE!"},
            {Control::Lblchance, "Free game-stick"},
            {Control::Lblchance, "Chances to win:"},
            {Control::Lblquellum, static_cast<QLabel *>(created.w.control(Control::Lblquellum))->text()},
            {Control::Lblwritten, static_cast<QLabel *>(created.w.control(Control::Lblwritten))->text()},
        };
        for (int i = 0; i < 10; ++i)
            texts.push_back({Control::Lblplus, i % 2 ? "-10" : "DOUBLE"});
        for (const Text &t : texts) {
            QWidget *ctl = created.w.control(t.c);
            const QFontMetrics fm(ctl->font());
            const QRect need = fm.boundingRect(t.text);
            QVERIFY2(fm.horizontalAdvance(t.text) <= ctl->width() && need.width() <= ctl->width(), qPrintable(t.text));
            QVERIFY2(fm.height() <= ctl->height(), qPrintable(t.text));
        }
    }

    void everyClickableControlHasANameAScreenReaderSpeaks()
    {
        Created created;
        created.w.startAction()->trigger();
        auto spoken = [&](Control c, int i) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(created.w.control(c, i));
            return a ? a->text(QAccessible::Name) : QString();
        };
        QCOMPARE(spoken(Control::Pictikku, 3),
                 QStringLiteral("Group 1 of 5, stick 4 of 5: long +10, short -1, 10 draws left"));
        QCOMPARE(spoken(Control::Pictikku, 13),
                 QStringLiteral("Group 4 of 5, stick 2 of 2: long +4, short -4, 10 draws left"));
        QCOMPARE(spoken(Control::Picbtikku, 0), QStringLiteral("Bonus stick 1 of 10"));
        QCOMPARE(spoken(Control::Picbtikku, 13), QStringLiteral("Bonus stick 4 of 4"));
        // A drawn stick is named by the result the message shows under it.
        for (Control c : drawnSticks)
            QCOMPARE(spoken(c, 0), QStringLiteral("DRAW ANY MATCHSTICK YOU WANT!, press to continue"));
        QCOMPARE(spoken(Control::Cmdfinal, 0), QStringLiteral("CONTINUE!"));
    }

    // A back colour the rules set lands where it shows: a label's background, a button's face.
    void aBackColourIsALabelsBackgroundAndAButtonsFace()
    {
        RealWindow w;
        for (auto [c, role] : {std::pair{Control::Lblohje, QPalette::Window}, std::pair{Control::Cmdjatko, QPalette::Button}}) {
            w.window.setBackColour(c, 0, Red);
            QCOMPARE(w.control(c)->palette().color(role), QColor(ui::toRgb(Red)));
        }
    }

    void theVerdictButtonWrapsTheNextRoundOntoTwoLines()
    {
        Created created;
        auto *button = static_cast<QPushButton *>(created.w.control(Control::Cmdjatko));
        button->setText("You get to the next round!");
        QCOMPARE(button->text(), QStringLiteral("You get to the next round!"));
        const QFontMetrics fm(button->font());
        const QRect inside = button->rect().adjusted(2, 2, -2, -2);
        const QRect need = fm.boundingRect(inside, Qt::AlignCenter | Qt::TextWordWrap, button->text());
        QVERIFY(fm.horizontalAdvance(button->text()) > inside.width()); // it does need wrapping
        QVERIFY2(need.height() <= inside.height() && need.width() <= inside.width(),
                 qPrintable(QStringLiteral("%1x%2").arg(need.width()).arg(need.height())));
        QVERIFY(need.height() > fm.height() && need.height() <= 2 * fm.lineSpacing() + 1);
        // And the button draws some of its text on each of the two lines.
        created.w.show();
        button->show();
        const QImage img = button->grab().toImage();
        auto darkRows = [&](int from, int to) {
            int n = 0;
            for (int y = from; y < to; ++y)
                for (int x = 0; x < img.width(); ++x)
                    n += qGray(img.pixel(x, y)) < 80;
            return n;
        };
        QVERIFY(darkRows(3, img.height() / 2) > 10);
        QVERIFY(darkRows(img.height() / 2, img.height() - 3) > 10);
    }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
