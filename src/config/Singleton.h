#pragma once

#include <juce_core/juce_core.h>
#include <atomic>

/*  The one access pattern of every application-wide object: created on first use under the
    class's own lock, null while its constructor runs (a re-entrant call) and never re-created
    once deleted, so shut-down code that asks for a manager gets null rather than a new one.

    The instance pointer is atomic: the fast path reads it without the lock, and a reader on
    another thread must never see the pointer before the object it points to is complete.     */
template <class Type>
class SingletonHolder
{
public:
    Type* get()
    {
        if (auto* existing = instance.load (std::memory_order_acquire))
            return existing;

        const juce::ScopedLock sl (lock);
        auto* current = instance.load (std::memory_order_acquire);

        if (current == nullptr && ! beingCreated && ! createdOnce)
        {
            beingCreated = true;
            createdOnce = true;

            try
            {
                current = new Type();
            }
            catch (...)
            {
                current = nullptr;
            }

            beingCreated = false;
            instance.store (current, std::memory_order_release);
        }

        return current;
    }

    Type* getWithoutCreating() const noexcept   { return instance.load (std::memory_order_acquire); }

    void deleteInstance()
    {
        Type* old = nullptr;
        {
            const juce::ScopedLock sl (lock);
            old = instance.exchange (nullptr, std::memory_order_acq_rel);
        }
        delete old;
    }

    void clear (Type* expected) noexcept
    {
        instance.compare_exchange_strong (expected, nullptr, std::memory_order_acq_rel);
    }

    bool wasCreated() const noexcept   { const juce::ScopedLock sl (lock); return createdOnce; }

private:
    std::atomic<Type*> instance { nullptr };
    juce::CriticalSection lock;
    bool beingCreated = false;
    bool createdOnce = false;
};

/*  Declares getInstance, getInstanceWithoutCreating, deleteInstance and clearSingletonInstance.
    The class's destructor must call clearSingletonInstance().                                   */
#define ORVO_DECLARE_SINGLETON(Classname)                                        \
public:                                                                          \
    static Classname* getInstance();                                             \
    static Classname* getInstanceWithoutCreating() noexcept;                     \
    static void deleteInstance();                                                \
    void clearSingletonInstance() noexcept;                                      \
private:                                                                         \
    static SingletonHolder<Classname>& singletonHolder();                        \
    friend class SingletonHolder<Classname>;                                     \
public:

#define ORVO_IMPLEMENT_SINGLETON(Classname)                                                   \
    SingletonHolder<Classname>& Classname::singletonHolder()                                  \
    {                                                                                         \
        static SingletonHolder<Classname> holder;                                             \
        return holder;                                                                        \
    }                                                                                         \
    Classname* Classname::getInstance()                   { return singletonHolder().get(); } \
    Classname* Classname::getInstanceWithoutCreating() noexcept                               \
    {                                                                                         \
        return singletonHolder().getWithoutCreating();                                        \
    }                                                                                         \
    void Classname::deleteInstance()                      { singletonHolder().deleteInstance(); } \
    void Classname::clearSingletonInstance() noexcept     { singletonHolder().clear (this); }
