#pragma once

#include <utility>

// The user-interface services of a module: what its logic (documents,
// editors) asks of the user through dialogs, pickers, waits and sounds. The
// module's logic declares one interface I whose virtual steps do what a run
// without windows does (a dialog is cancelled, a wait shows nothing); the
// module's widget library derives the real services, and KvInstallWidgets
// (app/startup) installs each once at start-up. Tests install a fake for a
// scope (KvScopedUiServices). A new module adds one interface and one line
// to KvInstallWidgets.
template <class I>
class KvUiServices
{
public:
    // The installed services, else the headless ones.
    static I& Get()
    {
        static I headless;
        I* installed = Slot();
        return installed ? *installed : headless;
    }
    // Installs services (not owned; null restores the headless ones) and
    // returns the previous ones.
    static I* Install(I* services) { return std::exchange(Slot(), services); }

private:
    static I*& Slot()
    {
        static I* installed = nullptr;
        return installed;
    }
};

// Installs services while it lives, then puts the previous ones back.
template <class I>
class KvScopedUiServices
{
public:
    explicit KvScopedUiServices(I& services) : m_previous(KvUiServices<I>::Install(&services)) {}
    ~KvScopedUiServices() { KvUiServices<I>::Install(m_previous); }
    KvScopedUiServices(const KvScopedUiServices&) = delete;
    KvScopedUiServices& operator=(const KvScopedUiServices&) = delete;

private:
    I* m_previous;
};
