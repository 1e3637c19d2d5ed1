#pragma once
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Value.h"

namespace game {

// List helpers. Values are compared loosely (1 equals "1"), other item types with ==.
struct ArrayUtils {
    template <class T>
    static bool same(const T& a, const T& b) {
        if constexpr (std::is_same_v<T, rt::Value>)
            return rt::looseEquals(a, b);
        else
            return a == b;
    }

    // The index of the first item equal to item, or -1.
    template <class T>
    static int getIndex(const std::vector<T>& array, const T& item) {
        for (size_t i = 0; i < array.size(); ++i)
            if (same(array[i], item)) return int(i);
        return -1;
    }
    template <class T>
    static int container(const std::vector<T>& list, const T& item) {
        return getIndex(list, item);
    }

    // Removes the first item equal to item; a one-item list of it, or nothing when absent.
    template <class T>
    static std::optional<std::vector<T>> deleteItem(std::vector<T>& array, const T& item) {
        int i = getIndex(array, item);
        if (i < 0) return std::nullopt;
        std::vector<T> removed{array[size_t(i)]};
        array.erase(array.begin() + i);
        return removed;
    }

    // Picks len items at random without repeats, taking each out of array, in the order picked.
    // Exactly len items: a copy in their own order, array unchanged. Fewer: an error.
    template <class T>
    static std::vector<T> getRandomList(std::vector<T>& array, int len) {
        if (len < 0) len = 0;
        if (array.size() < size_t(len)) throw rt::Error("不能超出范围");
        if (array.size() == size_t(len)) return array;
        auto& rtm = rt::Runtime::current();
        std::vector<T> picked;
        picked.reserve(size_t(len));
        for (int n = 0; n < len; ++n) {
            // Any item left can be picked, the last one included.
            size_t i = size_t(rtm.randomNumber() * double(array.size()));
            if (i >= array.size()) i = array.size() - 1;
            picked.push_back(array[i]);
            array.erase(array.begin() + long(i));
        }
        return picked;
    }

    // Appends every item of the first sequence, in order, to the second.
    template <class A, class B>
    static void vectToArr(const std::vector<A>& vect, std::vector<B>& array) {
        array.reserve(array.size() + vect.size());
        for (const auto& v : vect) array.emplace_back(v);
    }
    template <class A, class B>
    static void arrToVect(const std::vector<A>& array, std::vector<B>& vect) {
        vect.reserve(vect.size() + array.size());
        for (const auto& v : array) vect.emplace_back(v);
    }
};

}  // namespace game
