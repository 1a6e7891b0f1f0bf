// The choices of the number-set dialog, without its window: a kind and up to three parameters make one code.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vintaro {

class NumberSetDraft {
public:
    enum class Kind { Integers, Cyclic, Permutation, DirectSum2, DirectSum3 };
    static constexpr int kMaxParameters = 3;

    /// Takes over what the code fixes; the other parameters keep what was chosen before. A code that is unknown, or of
    /// a kind that is not offered, gives "Z".
    void Seed(std::string_view code, bool hidePermutations);

    std::vector<Kind> OfferedKinds() const;
    Kind CurrentKind() const { return kind_; }
    void ChooseKind(Kind kind);

    int ParameterCount() const;
    /// The same for every parameter of a kind.
    std::vector<std::string> ParameterOptions() const;
    int SelectedOption(int parameter) const;
    void ChooseOption(int parameter, int option);

    std::string Code() const;

private:
    Kind kind_ = Kind::Integers;
    bool hidePermutations_ = false;
    /// Into `AllowedNumbers::AllCodes`.
    int integerIndex_ = 0;
    /// Moduli, or the degree of a permutation.
    std::array<int, kMaxParameters> parameters_{5, 5, 5};
};

}  // namespace vintaro
