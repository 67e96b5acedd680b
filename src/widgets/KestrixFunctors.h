#pragma once

/*  Live values that the display widgets pull on their timers: a functor bound to a getter of its
    owner (the document's last controller number, the control strip's CPU load and levels). The
    owner must outlive the widget's timer.                                                        */

class TIntFunctor
{
public:
    virtual ~TIntFunctor() = default;
    virtual int operator()() = 0;
    virtual int Call() = 0;
};

class TDoubleFunctor
{
public:
    virtual ~TDoubleFunctor() = default;
    virtual double operator()() = 0;
    virtual double Call() = 0;
};

// Yields a pointer to two doubles (left and right).
class TDoublePointerFunctor
{
public:
    virtual ~TDoublePointerFunctor() = default;
    virtual const double* operator()() = 0;
    virtual const double* Call() = 0;
};

// A functor of one of the bases above, calling a member getter (const or not) of its owner.
template <class Base, class Result, class Owner>
class TBoundFunctor : public Base
{
public:
    using Getter = Result (Owner::*)();
    using ConstGetter = Result (Owner::*)() const;

    TBoundFunctor (Owner& ownerToUse, Getter getterToUse) noexcept
        : owner (ownerToUse), getter (getterToUse) {}

    TBoundFunctor (Owner& ownerToUse, ConstGetter getterToUse) noexcept
        : owner (ownerToUse), constGetter (getterToUse) {}

    Result operator()() override   { return getter != nullptr ? (owner.*getter)() : (owner.*constGetter)(); }
    Result Call() override         { return (*this)(); }

private:
    Owner& owner;
    Getter getter = nullptr;
    ConstGetter constGetter = nullptr;
};

template <class Owner> using TMidiFunctor        = TBoundFunctor<TIntFunctor, int, Owner>;
template <class Owner> using TMeterFunctor       = TBoundFunctor<TDoubleFunctor, double, Owner>;
template <class Owner> using TStereoMeterFunctor = TBoundFunctor<TDoublePointerFunctor, const double*, Owner>;
