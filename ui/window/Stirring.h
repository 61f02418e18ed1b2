// The title screen's stirring timer, which never wakes: its ticks are run when the generator is next needed.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace strawlot::ui {

// On the first title screen a timer once drew and threw away a random value every 16 ms (what
// the classic one-millisecond timer really delivered), so that the first game depends on how
// long the title showed. Nothing but the generator sees those ticks, so they need not happen on
// time: whenever a random value is next wanted, or the timer is switched off, every tick that
// would have fired since it was switched on is run first. The program sleeps on the title screen
// and draws exactly the values a ticking timer would have left it.
class Stirring {
public:
    using Clock = std::function<std::chrono::milliseconds()>;
    static constexpr std::chrono::milliseconds period{16};

    // The steady clock unless a test hands in its own, before the timer is first switched on.
    void setClock(Clock c) { clock = std::move(c); }
    void onTick(std::function<void()> handler) { tick = std::move(handler); }

    // Switching on again restarts the count, as restarting a timer does, after the ticks already due.
    void switchOn()
    {
        catchUp();
        on = true;
        since = clock();
        fired = 0;
    }

    void switchOff()
    {
        catchUp();
        on = false;
    }

    bool isOn() const { return on; }

    // Runs every tick due by now. A tick that itself wants a random value does not start another
    // catch-up: the values come in the order the ticking timer would have drawn them.
    void catchUp()
    {
        if (!on || catchingUp)
            return;
        catchingUp = true;
        const std::int64_t due = (clock() - since) / period;
        while (fired < due) {
            ++fired;
            if (tick)
                tick();
        }
        catchingUp = false;
    }

private:
    static std::chrono::milliseconds steadyNow()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    }

    Clock clock = steadyNow;
    std::function<void()> tick;
    std::chrono::milliseconds since{0};
    std::int64_t fired = 0;
    bool on = false;
    bool catchingUp = false;
};

} // namespace strawlot::ui
