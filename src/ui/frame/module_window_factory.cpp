/*
 * Looks up who builds a module's windows: its own maker first, then the default one, else nobody,
 * which counts as success with empty windows.
 */
#include "ui/frame/module_window_factory.h"

void CKvModuleWindowFactory::SetMaker(ModuleId module, Maker maker)
{
    if (maker)
        m_makers.insert(module, std::move(maker));
    else
        m_makers.remove(module);
}

void CKvModuleWindowFactory::SetDefaultMaker(Maker maker)
{
    m_defaultMaker = std::move(maker);
}

void CKvModuleWindowFactory::Clear()
{
    m_makers.clear();
    m_defaultMaker = {};
}

bool CKvModuleWindowFactory::Create(CKvDataType& type, QWidget* parent, KvModuleWindow& out) const
{
    // Cleared first so that nothing from an earlier call remains when no maker runs.
    out = {};
    const auto own = m_makers.constFind(type.m_nModuleId);
    const Maker& maker = own != m_makers.constEnd() ? own.value() : m_defaultMaker;
    return !maker || maker(type, parent, out);
}

CKvModuleWindowFactory& KvModuleWindowFactory()
{
    static CKvModuleWindowFactory factory;
    return factory;
}
