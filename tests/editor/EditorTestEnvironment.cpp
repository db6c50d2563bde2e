#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

namespace
{
    /** Without a window manager nobody has created the window-manager atoms on a fresh X
        server, and JUCE's X11 peer then reads and writes properties named by atom 0
        (WM_PROTOCOLS, _NET_WM_STATE, ...), which Xlib answers by exiting. This creates them, and keeps its connection open so that
        the server does not reset and drop them when JUCE's last window goes.
    */
    class WindowManagerAtoms
    {
    public:
        WindowManagerAtoms()
        {
            if (std::getenv ("DISPLAY") == nullptr)
                return;

            library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);

            if (library == nullptr)
                return;

            using OpenDisplay = void* (*) (const char*);
            using InternAtom = unsigned long (*) (void*, const char*, int);
            closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (library, "XCloseDisplay"));

            auto open = reinterpret_cast<OpenDisplay> (dlsym (library, "XOpenDisplay"));
            auto intern = reinterpret_cast<InternAtom> (dlsym (library, "XInternAtom"));

            if (open == nullptr || intern == nullptr || closeDisplay == nullptr)
                return;

            display = open (nullptr);

            if (display == nullptr)
                return;

            // The names that JUCE's X11 code looks up without creating them.
            for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                                "_NET_WM_PING", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN",
                                "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO",
                                "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_MOVERESIZE", "_NET_FRAME_EXTENTS", "_NET_WORKAREA",
                                "_MOTIF_WM_HINTS", "_WIN_HINTS", "KWM_WIN_DECORATION", "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE" })
                intern (display, name, 0);
        }

        // The library stays loaded: unloading it would strand Xlib's process-wide caches,
        // which the leak checker then reports.
        ~WindowManagerAtoms()
        {
            if (display != nullptr)
                closeDisplay (display);
        }

    private:
        using CloseDisplay = int (*) (void*);

        void* library = nullptr;
        void* display = nullptr;
        CloseDisplay closeDisplay = nullptr;
    };

    // JUCE's GUI classes need the message manager and the desktop, and this thread as the
    // message thread, for the whole run.
    class JuceGuiEnvironment final : public testing::Environment
    {
    public:
        void SetUp() override
        {
            atoms = std::make_unique<WindowManagerAtoms>();
            juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        }

        void TearDown() override
        {
            juce.reset();
            atoms.reset();
        }

    private:
        std::unique_ptr<WindowManagerAtoms> atoms;
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
    };

    [[maybe_unused]] const auto* const environment = testing::AddGlobalTestEnvironment (new JuceGuiEnvironment());
}
