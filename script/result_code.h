#pragma once
// The result codes of one compile run. Codes 0 to 11 are the compiler's
// classic codes; the codes from 12 on refuse a script that would overrun one
// of the compiler's limits, where the classic compiler had no message.

namespace zadkit::script {

enum class ResultCode {
  kCompiled = 0,
  kNoCommand = 1,             // no keyword, or a bad label line
  kWrongParameterCount = 2,
  kBadParameter = 3,          // bad number, goods number or event number
  kLabelDefinedTwice = 4,
  kLabelUndefined = 6,        // label of an A parameter
  kUnknownOpcode = 8,         // listing step: opcode above 77
  kTextOverflow = 9,          // listing step: text without its 0 byte
  kCodeEndedEarly = 10,       // listing step: code file ends inside a command
  kEventLabelUndefined = 11,  // label bound to an event
  kTooManyLabels = 12,        // a label line beyond kMaxLabels
  kTooManyReferences = 13,    // an A parameter beyond kMaxReferences
  kLabelTooLong = 14,         // a label name over kMaxLabelNameBytes
  kGoodsNumberTooLong = 15,   // a goods number over kMaxGoodsNumberBytes
  kCommandTooLong = 16,       // one command over kMaxCommandBytes of code
  kTokenTooLong = 17,         // a token over kMaxTokenBytes
  kZeroByte = 18,             // a 0 byte in the script text
  kReadError = 19,            // reading the script failed before its end
  kImageTooLarge = 20,        // the image would pass kMaxImageBytes
};

}  // namespace zadkit::script
