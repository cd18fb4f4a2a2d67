#pragma once

// Lists whose links live inside the objects. A class T joins one list of its own type by deriving from
// cIntrusiveListItem<T>; an item unlinks itself when it is destroyed, so a list never holds a dead object.

#include <cstdint>

namespace Core
{
template <typename T>
class cIntrusiveList;

template <typename T>
class cIntrusiveListItem
{
public:
    cIntrusiveListItem() = default;
    // A copy is a new object: it is in no list.
    cIntrusiveListItem(const cIntrusiveListItem&) {}
    cIntrusiveListItem& operator=(const cIntrusiveListItem&) { return *this; }
    ~cIntrusiveListItem()
    {
        if (mList)
            mList->Remove(static_cast<T*>(this));
    }

    T* Next() const { return mNext; }
    T* Prev() const { return mPrev; }
    bool IsLinked() const { return mList != nullptr; }
    cIntrusiveList<T>* List() const { return mList; }

private:
    friend class cIntrusiveList<T>;
    T* mNext = nullptr;
    T* mPrev = nullptr;
    cIntrusiveList<T>* mList = nullptr;
};

template <typename T>
class cIntrusiveList
{
public:
    cIntrusiveList() = default;
    cIntrusiveList(const cIntrusiveList&) = delete;
    cIntrusiveList& operator=(const cIntrusiveList&) = delete;
    ~cIntrusiveList() { Clear(); }

    /// An item that is already in a list is moved out of it first.
    void PushBack(T* item) { InsertBefore(item, nullptr); }
    void PushFront(T* item) { InsertBefore(item, mHead); }
    /// Inserts item before position (null: at the end).
    void InsertBefore(T* item, T* position)
    {
        Item& link = *item;
        if (link.mList)
            link.mList->Remove(item);
        T* prev = position ? static_cast<Item&>(*position).mPrev : mTail;
        link.mNext = position;
        link.mPrev = prev;
        link.mList = this;
        if (prev)
            static_cast<Item&>(*prev).mNext = item;
        else
            mHead = item;
        if (position)
            static_cast<Item&>(*position).mPrev = item;
        else
            mTail = item;
        ++mCount;
    }
    /// Removes item when it is in this list.
    void Remove(T* item)
    {
        Item& link = *item;
        if (link.mList != this)
            return;
        if (link.mPrev)
            static_cast<Item&>(*link.mPrev).mNext = link.mNext;
        else
            mHead = link.mNext;
        if (link.mNext)
            static_cast<Item&>(*link.mNext).mPrev = link.mPrev;
        else
            mTail = link.mPrev;
        link.mNext = link.mPrev = nullptr;
        link.mList = nullptr;
        --mCount;
    }
    /// Unlinks every item; the items themselves stay.
    void Clear()
    {
        while (mHead)
            Remove(mHead);
    }

    T* Front() const { return mHead; }
    T* Back() const { return mTail; }
    int32_t Count() const { return mCount; }
    bool IsEmpty() const { return mCount == 0; }

    class cIterator
    {
    public:
        explicit cIterator(T* item) : mItem(item) {}
        T& operator*() const { return *mItem; }
        T* operator->() const { return mItem; }
        // Read the next link first, so the loop body may remove the current item.
        cIterator& operator++()
        {
            mItem = mNext;
            mNext = NextOf(mItem);
            return *this;
        }
        bool operator!=(const cIterator& other) const { return mItem != other.mItem; }

    private:
        friend class cIntrusiveList;
        T* mItem;
        T* mNext = NextOf(mItem);
    };
    cIterator begin() const { return cIterator(mHead); }
    cIterator end() const { return cIterator(nullptr); }

private:
    using Item = cIntrusiveListItem<T>;
    static T* NextOf(const T* item) { return item ? static_cast<const Item&>(*item).mNext : nullptr; }

    T* mHead = nullptr;
    T* mTail = nullptr;
    int32_t mCount = 0;
};
} // namespace Core
