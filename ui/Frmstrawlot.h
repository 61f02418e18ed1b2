// The game window: Qt's side of the window the rules talk to, built from the layout table.
#pragma once

#include "Beeper.h"
#include "Game.h"
#include "Random.h"
#include "Surface.h"
#include "Window.h"

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <functional>
#include <vector>

class QAction;

namespace strawlot::ui {

class Keyboard;

class Frmstrawlot : public QMainWindow, public Window {
    Q_OBJECT
public:
    explicit Frmstrawlot(QWidget *parent = nullptr);
    ~Frmstrawlot() override;

    // Runs the window's load handler; show the window after it.
    void load();

    // Tests hand in their own chance; the game uses its fixed-start generator otherwise.
    void setRandomSource(std::function<double()> source) { randomSource = std::move(source); }

    QWidget *control(Control c, int index = 0) const { return widgets[static_cast<size_t>(c)].at(index); }
    QAction *action(Control c) const;
    QAction *startAction() const { return mnustart; }
    QAction *quitAction() const { return mnuend; }
    Surface *surface() const { return board; }
    const Game &game() const { return rules; }
    Game &gameForTest() { return rules; }
    bool timerActive() const { return tmr1.isActive(); }
    Beeper &beeper() { return sound; }
    // Keyboard play, from the first "Start" on; nullptr before it.
    Keyboard *keyboard() const { return keys; }

    // Window
    void setVisible(Control c, int index, bool visible) override;
    void setEnabled(Control c, int index, bool enabled) override;
    void setCaption(Control c, int index, std::string_view text) override;
    void setTextColour(Control c, int index, Colour colour) override;
    void setBackColour(Control c, int index, Colour colour) override;
    void setTop(Control c, int index, int top) override;
    void setFormBackColour(Colour colour) override;
    void paintMainHeads(Colour colour) override { board->paintMainHeads(colour); }
    void eraseMainHead(int stick) override { board->eraseMainHead(stick); }
    void paintBonusHeads() override { board->paintBonusHeads(); }
    void eraseBonusHead(int stick) override { board->eraseBonusHead(stick); }
    void paintResultHead(StickClass c) override { board->paintResultHead(c); }
    void clearResultHeads() override { board->clearResultHeads(); }
    void clearBonusHeads() override { board->clearBonusHeads(); }
    void clearSurface() override { board->clear(); }
    void beep(int times) override { sound.play(times); }
    void silence() override { sound.stop(); }
    double nextRandom() override { return randomSource ? randomSource() : random.next(); }
    void setTimer(bool on) override;
    void quit() override;

    using QMainWindow::setVisible;

private:
    void buildControls();
    void buildMenu();
    void wire(Control c, int index, QWidget *widget);
    QWidget *at(Control c, int index) const;

    Game rules{*this};
    Random random;
    std::function<double()> randomSource;
    Beeper sound;
    QTimer tmr1;
    Surface *board = nullptr;
    QAction *mnustart = nullptr;
    QAction *mnusound = nullptr;
    QAction *mnuend = nullptr;
    std::array<std::vector<QWidget *>, controlKinds> widgets;
    Keyboard *keys = nullptr;
};

} // namespace strawlot::ui
