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
            mList->Unlink(this);
    }

    T* Next() const { return AsObject(mNext); }
    T* Prev() const { return AsObject(mPrev); }
    bool IsLinked() const { return mList != nullptr; }
    cIntrusiveList<T>* List() const { return mList; }

private:
    friend class cIntrusiveList<T>;
    // Links point at the item part, so that an object being destroyed is never cast to its full type.
    static T* AsObject(cIntrusiveListItem* item) { return item ? static_cast<T*>(item) : nullptr; }

    cIntrusiveListItem* mNext = nullptr;
    cIntrusiveListItem* mPrev = nullptr;
    cIntrusiveList<T>* mList = nullptr;
};

template <typename T>
class cIntrusiveList
{
    using Item = cIntrusiveListItem<T>;

public:
    cIntrusiveList() = default;
    cIntrusiveList(const cIntrusiveList&) = delete;
    cIntrusiveList& operator=(const cIntrusiveList&) = delete;
    ~cIntrusiveList() { Clear(); }

    /// An item that is already in a list is moved out of it first.
    void PushBack(T* item) { Link(item, nullptr); }
    void PushFront(T* item) { Link(item, mHead); }
    /// Inserts item before position (null: at the end).
    void InsertBefore(T* item, T* position) { Link(item, position); }
    /// Removes item when it is in this list.
    void Remove(T* item) { Unlink(item); }
    /// Unlinks every item; the items themselves stay.
    void Clear()
    {
        while (mHead)
            Unlink(mHead);
    }

    T* Front() const { return Item::AsObject(mHead); }
    T* Back() const { return Item::AsObject(mTail); }
    int32_t Count() const { return mCount; }
    bool IsEmpty() const { return mCount == 0; }

    class cIterator
    {
    public:
        explicit cIterator(Item* item) : mItem(item), mNext(item ? item->mNext : nullptr) {}
        T& operator*() const { return *Item::AsObject(mItem); }
        T* operator->() const { return Item::AsObject(mItem); }
        // The next link is read first, so the loop body may remove the current item.
        cIterator& operator++()
        {
            mItem = mNext;
            mNext = mItem ? mItem->mNext : nullptr;
            return *this;
        }
        bool operator!=(const cIterator& other) const { return mItem != other.mItem; }

    private:
        Item* mItem;
        Item* mNext;
    };
    cIterator begin() const { return cIterator(mHead); }
    cIterator end() const { return cIterator(nullptr); }

private:
    friend class cIntrusiveListItem<T>;

    void Link(Item* item, Item* position)
    {
        if (item->mList)
            item->mList->Unlink(item);
        Item* prev = position ? position->mPrev : mTail;
        item->mNext = position;
        item->mPrev = prev;
        item->mList = this;
        (prev ? prev->mNext : mHead) = item;
        (position ? position->mPrev : mTail) = item;
        ++mCount;
    }

    void Unlink(Item* item)
    {
        if (item->mList != this)
            return;
        (item->mPrev ? item->mPrev->mNext : mHead) = item->mNext;
        (item->mNext ? item->mNext->mPrev : mTail) = item->mPrev;
        item->mNext = item->mPrev = nullptr;
        item->mList = nullptr;
        --mCount;
    }

    Item* mHead = nullptr;
    Item* mTail = nullptr;
    int32_t mCount = 0;
};
} // namespace Core
