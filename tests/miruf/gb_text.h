// GB2312 spellings of the words the MIRUF tests use.
#ifndef TESTS_MIRUF_GB_TEXT_H
#define TESTS_MIRUF_GB_TEXT_H

#include <string>

namespace gb {
inline const std::string kTang = "\xCC\xC6";             // 唐
inline const std::string kShi = "\xCA\xAB";              // 诗
inline const std::string kZhong = "\xD6\xD0";            // 中
inline const std::string kGuo = "\xB9\xFA";              // 国
inline const std::string kYue = "\xD4\xC2";              // 月
inline const std::string kLiang = "\xC1\xC1";            // 亮
inline const std::string kHao = "\xBA\xC3";              // 好
inline const std::string kMa = "\xC2\xED";               // 马
inline const std::string kMother = "\xC2\xE8";           // 妈
inline const std::string kCode = "\xC2\xEB";             // 码
inline const std::string kTangShi = kTang + kShi;        // 唐诗
inline const std::string kZhongGuo = kZhong + kGuo;      // 中国
inline const std::string kYueLiang = kYue + kLiang;      // 月亮
}  // namespace gb

#endif
