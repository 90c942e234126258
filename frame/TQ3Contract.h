/*
 * Fixes the binary contract between host and module: interface identifiers, numeric result codes,
 * one-byte enumerations and packed records. Host and module read the same memory through these
 * declarations, so field order, widths and numeric values are all part of the contract. The record
 * definitions sit between a pack push and pop, which keeps the one-byte packing from reaching
 * headers included later. The compile-time checks at the end pin sizes and offsets separately for
 * 32-bit x86 and for other builds, so an accidental layout change stops the build instead of
 * shifting fields at run time.
 */
#pragma once
// The records, enumerations, identifiers and result codes that travel between
// the host cash server and this module. Every record is packed and keeps the
// host's field order. On 32-bit x86 the layout is exactly the host's; on a
// 64-bit build pointers, handles and interfaces are 8 bytes and a method
// pointer is 16 (code, then object), every other field keeps its width.
#include <cstddef>
#include <cstdint>

#include "standart/stdtypes/CallConv.h"
#include "standart/stdtypes/Guid.h"

// ---- Interface identifiers ----
inline constexpr TGUID IID_iTQ3CommonInterface = {
    0x5933B90E, 0x9456, 0x4043, {0xB2, 0xA9, 0xAF, 0x8A, 0x99, 0x30, 0x4C, 0xBA}};
inline constexpr TGUID IID_iTQ3ServerInterface = {
    0xF19A906B, 0xDD03, 0x46EB, {0x99, 0x13, 0xCB, 0x2F, 0x93, 0x1F, 0x74, 0x6F}};
inline constexpr TGUID IID_iTQ3XMLClient = {
    0xC869ADE8, 0x10B4, 0x48D1, {0x88, 0x9B, 0xC4, 0x39, 0xFE, 0x3D, 0xB8, 0xF6}};
// The client-side interface; this module implements none.
inline constexpr TGUID IID_iTQ3ClientInterface = {
    0x2C86AF0F, 0x6596, 0x4C92, {0xB1, 0x51, 0xB1, 0xB6, 0xAA, 0x5A, 0xDE, 0x2C}};
// Offered by the host services interface through QueryInterface.
inline constexpr TGUID IID_iTQ3HostXmlQuery = {
    0xFF841ACD, 0x9E55, 0x4275, {0x98, 0xF6, 0x7D, 0x8C, 0xDF, 0x09, 0x68, 0x32}};
inline constexpr TGUID IID_IReferentItem = {
    0xC86C3ADC, 0xC752, 0x4595, {0x85, 0x32, 0xD9, 0x87, 0x7C, 0x9C, 0x78, 0xDF}};
inline constexpr TGUID IID_IClassifierItem = {
    0xCF4EC32A, 0x0A0D, 0x47CF, {0x95, 0x43, 0xB8, 0xB0, 0xAC, 0x75, 0x12, 0x78}};
inline constexpr TGUID IID_IPDDataSource = {
    0x2F7800A1, 0x93D0, 0x4707, {0xA8, 0x9D, 0x23, 0x26, 0x0B, 0xDE, 0xBE, 0x1D}};
inline constexpr TGUID IID_iCheckItem = {
    0x5311878B, 0x4A06, 0x46D6, {0x8B, 0xA8, 0x61, 0xEC, 0xFE, 0x84, 0x00, 0x7F}};
inline constexpr TGUID IID_iPayBinding = {
    0x408F110C, 0xC61D, 0x4202, {0x9F, 0x54, 0xD2, 0xFA, 0xE2, 0xAD, 0x08, 0xE1}};
inline constexpr TGUID IID_iCheckCurrLine = {
    0xA387F04F, 0x228B, 0x471F, {0x8D, 0x1A, 0x70, 0xC6, 0x26, 0xEC, 0x10, 0x04}};
inline constexpr TGUID IID_iPrintCheckItem = {
    0x1BC1EE02, 0x3FCA, 0x42B7, {0xAB, 0x60, 0x2C, 0x9D, 0x63, 0x41, 0xA7, 0x3D}};

// ---- Result codes ----
inline constexpr int32_t kResultOk = 0;
// The numbers cross the module boundary, so they are written out one by one and the gaps (12, 21
// to 23, 25 to 113) must stay. A new code needs its own unused number and, if it should have a
// text, a case in ResultCodeText.
inline constexpr int32_t kInterfaceNotLoaded = 1;
// tInterfaceCommon answers this from many methods that a derived class has not overridden, so it
// can mean an operation was left at its default.
inline constexpr int32_t kFunctionNotImplemented = 2;
inline constexpr int32_t kVersionNotSupported = 3;
inline constexpr int32_t kTimeoutOccur = 4;
// Guarded returns this for any exception that reaches the host boundary; the details are then in
// the first error parameter, not in the code.
inline constexpr int32_t kExceptionRaised = 5;
inline constexpr int32_t kTargetDllNotLoaded = 6;
inline constexpr int32_t kUnknownServerError = 7;
inline constexpr int32_t kInitializationError = 8;
inline constexpr int32_t kIllegalCardFormat = 9;
inline constexpr int32_t kMidServerTooOld = 10;
inline constexpr int32_t kDatabaseTooOld = 11;
inline constexpr int32_t kBadInterfaceParameters = 13;
inline constexpr int32_t kBadActDeviceParameters = 14;
inline constexpr int32_t kDeviceNotFound = 15;
inline constexpr int32_t kDeviceReportError = 16;
inline constexpr int32_t kDeviceWasLocked = 17;
inline constexpr int32_t kCardNotFound = 18;
inline constexpr int32_t kConfirmTransactionError = 19;
inline constexpr int32_t kRollbackTransactionError = 20;
inline constexpr int32_t kErrorConnectingToService = 24;
inline constexpr int32_t kUnsupportedModuleKind = 114;

// The text of a result code; empty for a code without one.
const char* ResultCodeText(int32_t code);

// ---- Enumerations (one byte each) ----
enum tInterfaceEventOption : uint8_t {
  // The position of a member is its bit number in tInterfaceEventOptions. ioDontShowCardInfo is
  // member 13, so its mask is 1 << 13 = 0x2000. Reserved names hold their positions; removing one
  // would move every later option to another bit.
  ioDishByGroup,
  ioModifierByGroup,
  ioConsumatorByGroup,
  ioDiscountByGroup,
  ioBonusByGroup,
  ioCurrencyByGroup,
  ioOrderTypeByGroup,
  ioChooseReserved1,
  ioChooseReserved2,
  ioChooseReserved3,
  ioChooseReserved4,
  ioChooseReserved5,
  ioChooseReserved6,
  ioDontShowCardInfo,
  ioReserved2,
  ioReserved3,
  ioReserved4,
  ioReserved5,
  ioReserved6,
  ioReserved7,
  ioReserved8,
  ioReserved9,
  ioReserved10,
  ioReserved11,
  ioReserved12
};
// Fails the build when a member is added or dropped before the last one. With 24 as the highest
// bit, the set fits the 32-bit field in tInterfaceEventInfo.
static_assert(ioReserved12 == 24);
// A set of tInterfaceEventOption: bit n for member n.
using tInterfaceEventOptions = uint32_t;

// The explicit uint8_t base matters: AuthType is a one-byte field of tInterfacePayTransaction, and
// a default int-sized enumeration would shift all the fields behind it.
enum TAuType : uint8_t { atError, atAuto, atVoice, atTerminal, atErrorVoicePossible };
// Values run from 0 to 7 in declaration order and are stored as a raw byte in the payment record,
// so a new state can only be appended.
enum tTransactionStatus : uint8_t {
  tsNoTransaction,
  tsCanceled,
  tsCreated,
  tsAuthorizing,
  tsAuthorized,
  tsConfirmed,
  tsVoided,
  tsDayClosed
};
enum tTransactionMode : uint8_t { tmReceipt, tmBill, tmBeforeReceipt };

// ---- Records ----
#pragma pack(push, 1)

// One length byte, then up to N bytes of 8-bit text.
template <size_t N>
struct tShortString {
  // Counts the bytes in use in Text, at most 255 whatever the room. There is no terminating NUL to
  // rely on, so readers must go by Length, and writers must keep it no greater than N. Bytes past
  // Length carry no text.
  uint8_t Length;
  char Text[N];
};

// DoneHandler(Sender): a method (code, then object) in the host's register
// convention (Self, Sender). The module never calls it.
struct tDoneHandler {
  const void* Code;
  void* Data;
};
// ActualInfoHandler(Buffer, BufLen), host register convention; never called.
using tActualInfoHandler = const void*;

// FillDLLInfo sets only DLLtype and DLLVersion here. The two-byte DLLVersion leaves Name and the
// fields up to Description off their natural alignment, which is why packing is essential.
struct tDLLInfo {
  uintptr_t Handle;
  int32_t RegisterParam;
  int32_t DLLtype;
  uint16_t DLLVersion;
  tShortString<127> Name;
  tShortString<127> Path;
  uint16_t Reserved;
  int64_t FileDateTime;
  tShortString<255> Description;
  tDoneHandler DoneHandler;
  int32_t DllManVersion;
  tActualInfoHandler ActualInfoHandler;
  int32_t UseCount;
};

struct tInterfaceOpInfo {
  int32_t CashID;
  int32_t OpId;
  int32_t Parameter;
  void* Operation;
  void* Manager;
  void* Operator;
  int64_t DateTime;
  int64_t OrderIdent;
};

struct tInterfaceOnErrorInfo {
  int32_t ErrorCode;
  int32_t WinErr;
  const char16_t* ErrorMessage;
  const char16_t* st32AddTXT;
  const char16_t* PlaceInfo;
  void* params;
};

struct tInterfaceCommonShiftInfo {
  int32_t CashID;
  int32_t CashGroupID;
  int32_t ShiftNum;
  int32_t ShiftDate;
};

// Has the same first three fields as tInterfaceCommonShiftInfo but no ShiftDate, so it is 12
// bytes, not 16. Neither record carries a size; the method that receives it decides which one it
// is.
struct tInterfaceCashShiftInfo {
  int32_t CashID;
  int32_t CashGroupID;
  int32_t ShiftNum;
};

// Two views of the same eight bytes. On little-endian x86 OrderIdent is the low half and Visit the
// high half: OrderIdent 5 with Visit 2 reads as UVO 2 * 4294967296 + 5 = 8589934597. Swapping the
// parts would change each combined value.
union tUVO {
  struct {
    int32_t OrderIdent;
    int32_t Visit;
  } Parts;
  int64_t UVO;
};

struct tInterfacePrintInfo {
  const char16_t* ToPrint;
  int32_t ToPrintSize;
  int32_t Flags;
  int32_t PrinterId;
  int32_t maketId;
  int32_t CashId;
  const char16_t* OrderGUID;
  tUVO UVO;
  const char16_t* JobInfoXML;
};

struct tInterfaceCheckInfo {
  int32_t CashID;
  void* PrintCheck;
  int64_t TransDateTime;
  void* Sessions;
  void* DataString;
  // The three flags and Mode take one byte each and together fill four bytes, so on 32-bit Maket
  // starts at 28. Widening one to int would move everything after it.
  uint8_t ToDelete;
  uint8_t ConfirmAfterPrint;
  uint8_t Forw;
  tTransactionMode Mode;
  void* Maket;
  void* DepricatedPrintString;
  uint32_t Timeout;
  void* PDData;
  // Writable, unlike ReceiptXML: CheckTransaction receives the record as const, but that protects
  // only the pointer, not the characters it points to. WarningBufSize accompanies it as the
  // buffer's size.
  char16_t* WarningBuf;
  int32_t WarningBufSize;
  void* StateObjects;
  const char16_t* ReceiptXML;
  uint8_t MaskTransactionException;
};

// PayTransaction receives this record through a non-const pointer, so an implementation can change
// fields in place, whereas CheckTransaction and the shift-closing methods get theirs as const.
struct tInterfacePayTransaction {
  int32_t CashID;
  void* PrintCheck;
  void* PayLine;
  void* reserved1;
  int64_t TransDateTime;
  int64_t Amount;
  void* Sessions;
  uint8_t ToDelete;
  uint8_t ToConfirm;
  // Occupies bytes 38 and 39 on 32-bit, so TransactionID lands at 40. Packing adds no padding by
  // itself, so this filler has to stay; reserved3 does the same ahead of AuthMsg.
  uint16_t reserved2;
  int32_t TransactionID;
  void* AuthInfo;
  TAuType AuthType;
  tTransactionStatus Status;
  uint16_t reserved3;
  void* AuthMsg;
  int32_t TerminalID;
  void* reserved4;
  int64_t TipValue;
  tShortString<255> ExtTransactionInfo;
  uint32_t Timeout;
  void* reserved5;
  tShortString<255> TipExtTransactionInfo;
  int64_t EncashmentValue;
  tShortString<255> EncashmentExtTransactionInfo;
};

// Contains no pointers or handles, so its size is 1372 bytes on every build and its checks stand
// outside the platform branches.
struct tInterfaceEventInfo {
  int32_t RecordSize;
  int32_t InterfaceType;
  int32_t ExternalProtocolVersion;
  int32_t Dish;
  int32_t Modifier;
  int32_t Discount;
  int32_t Bonus;
  int32_t Currency;
  int32_t Employee;
  int32_t Consumator;
  int32_t FunctionKey;
  int32_t ObjectGroup;
  tShortString<255> Holder;
  int32_t ServerError;
  tShortString<255> ServerErrorText;
  uint8_t NeedMan;
  // The single byte NeedMan at 564 puts this field at 565, and the fields after it stay off their
  // natural alignment too. Access them through the record; a plain int64_t pointer to one would be
  // misaligned.
  int64_t MaxSum;
  int64_t Amount;
  int64_t MaxDisc;
  int64_t MaxReserved1;
  int32_t MaxReserved2;
  int32_t SubAccountBase;
  uint8_t Sex;
  int32_t ExpDate;
  int64_t AccountIdent;
  int32_t TransactionID;
  tInterfaceEventOptions Options;
  tShortString<255> CardAddInfo;
  int32_t UnpayCode;
  uint8_t MaxSumBySubaccount[56];
  uint8_t AmountBySubaccount[56];
  int64_t PersonID;
  int16_t PDSFirm;
  int16_t PDSPaysCntAllow;
  int16_t PDSPaysCnt;
  int16_t PDSDiscCntAllow;
  int16_t PDSDiscCnt;
  // Placeholder of 324 bytes that carries the record from 1016 to 1340, where Subaccounts begins.
  // If a field is ever carved out of it, shrink the array by the same number of bytes.
  uint8_t ReservedStr[324];
  uint8_t Subaccounts[32];
};

// Five pointers to NUL-terminated UTF-16 texts.
using tErrorParams = const char16_t* [5];

#pragma pack(pop)

// ---- Layout checks ----
#define ORB_CHECK_OFFSET(Record, Field, Offset) \
  static_assert(offsetof(Record, Field) == (Offset), #Record "." #Field)

// The length byte plus N characters gives N + 1. These sizes feed into the larger records, so a
// failure here explains failures further down.
static_assert(sizeof(tShortString<127>) == 128 && sizeof(tShortString<255>) == 256);
static_assert(sizeof(tInterfaceCommonShiftInfo) == 16 && sizeof(tInterfaceCashShiftInfo) == 12);
static_assert(sizeof(tUVO) == 8);
static_assert(sizeof(tInterfaceEventInfo) == 1372);
ORB_CHECK_OFFSET(tInterfaceEventInfo, Holder, 48);
ORB_CHECK_OFFSET(tInterfaceEventInfo, ServerError, 304);
ORB_CHECK_OFFSET(tInterfaceEventInfo, NeedMan, 564);
ORB_CHECK_OFFSET(tInterfaceEventInfo, MaxSum, 565);
ORB_CHECK_OFFSET(tInterfaceEventInfo, Sex, 605);
ORB_CHECK_OFFSET(tInterfaceEventInfo, AccountIdent, 610);
ORB_CHECK_OFFSET(tInterfaceEventInfo, Options, 622);
ORB_CHECK_OFFSET(tInterfaceEventInfo, CardAddInfo, 626);
ORB_CHECK_OFFSET(tInterfaceEventInfo, UnpayCode, 882);
ORB_CHECK_OFFSET(tInterfaceEventInfo, MaxSumBySubaccount, 886);
ORB_CHECK_OFFSET(tInterfaceEventInfo, AmountBySubaccount, 942);
ORB_CHECK_OFFSET(tInterfaceEventInfo, PersonID, 998);
ORB_CHECK_OFFSET(tInterfaceEventInfo, PDSDiscCnt, 1014);
ORB_CHECK_OFFSET(tInterfaceEventInfo, ReservedStr, 1016);
ORB_CHECK_OFFSET(tInterfaceEventInfo, Subaccounts, 1340);

#if defined(__i386__)
// Handle 4, three fields 10, Name and Path 256, Reserved 2, FileDateTime 8, Description 256,
// DoneHandler 8 and three last fields 12 make 556.
static_assert(sizeof(tDLLInfo) == 556);
ORB_CHECK_OFFSET(tDLLInfo, RegisterParam, 4);
ORB_CHECK_OFFSET(tDLLInfo, DLLtype, 8);
ORB_CHECK_OFFSET(tDLLInfo, DLLVersion, 12);
ORB_CHECK_OFFSET(tDLLInfo, Name, 14);
ORB_CHECK_OFFSET(tDLLInfo, Path, 142);
ORB_CHECK_OFFSET(tDLLInfo, Reserved, 270);
ORB_CHECK_OFFSET(tDLLInfo, FileDateTime, 272);
ORB_CHECK_OFFSET(tDLLInfo, Description, 280);
ORB_CHECK_OFFSET(tDLLInfo, DoneHandler, 536);
ORB_CHECK_OFFSET(tDLLInfo, DllManVersion, 544);
ORB_CHECK_OFFSET(tDLLInfo, ActualInfoHandler, 548);
ORB_CHECK_OFFSET(tDLLInfo, UseCount, 552);
static_assert(sizeof(tInterfaceOpInfo) == 40);
ORB_CHECK_OFFSET(tInterfaceOpInfo, Operation, 12);
ORB_CHECK_OFFSET(tInterfaceOpInfo, DateTime, 24);
ORB_CHECK_OFFSET(tInterfaceOpInfo, OrderIdent, 32);
static_assert(sizeof(tInterfaceOnErrorInfo) == 24);
ORB_CHECK_OFFSET(tInterfaceOnErrorInfo, params, 20);
static_assert(sizeof(tInterfacePrintInfo) == 40);
ORB_CHECK_OFFSET(tInterfacePrintInfo, OrderGUID, 24);
ORB_CHECK_OFFSET(tInterfacePrintInfo, UVO, 28);
ORB_CHECK_OFFSET(tInterfacePrintInfo, JobInfoXML, 36);
// The odd size comes from the one-byte MaskTransactionException at offset 60. Without packing the
// compiler would round the record up.
static_assert(sizeof(tInterfaceCheckInfo) == 61);
ORB_CHECK_OFFSET(tInterfaceCheckInfo, Sessions, 16);
ORB_CHECK_OFFSET(tInterfaceCheckInfo, ToDelete, 24);
ORB_CHECK_OFFSET(tInterfaceCheckInfo, Mode, 27);
ORB_CHECK_OFFSET(tInterfaceCheckInfo, Maket, 28);
ORB_CHECK_OFFSET(tInterfaceCheckInfo, Timeout, 36);
ORB_CHECK_OFFSET(tInterfaceCheckInfo, PDData, 40);
ORB_CHECK_OFFSET(tInterfaceCheckInfo, WarningBufSize, 48);
ORB_CHECK_OFFSET(tInterfaceCheckInfo, StateObjects, 52);
ORB_CHECK_OFFSET(tInterfaceCheckInfo, ReceiptXML, 56);
ORB_CHECK_OFFSET(tInterfaceCheckInfo, MaskTransactionException, 60);
// The three 256-byte strings take 768 of the 856 bytes; the last one starts at 600 and ends the
// record.
static_assert(sizeof(tInterfacePayTransaction) == 856);
ORB_CHECK_OFFSET(tInterfacePayTransaction, TransDateTime, 16);
ORB_CHECK_OFFSET(tInterfacePayTransaction, Sessions, 32);
ORB_CHECK_OFFSET(tInterfacePayTransaction, ToDelete, 36);
ORB_CHECK_OFFSET(tInterfacePayTransaction, TransactionID, 40);
ORB_CHECK_OFFSET(tInterfacePayTransaction, AuthType, 48);
ORB_CHECK_OFFSET(tInterfacePayTransaction, AuthMsg, 52);
ORB_CHECK_OFFSET(tInterfacePayTransaction, TerminalID, 56);
ORB_CHECK_OFFSET(tInterfacePayTransaction, TipValue, 64);
ORB_CHECK_OFFSET(tInterfacePayTransaction, ExtTransactionInfo, 72);
ORB_CHECK_OFFSET(tInterfacePayTransaction, Timeout, 328);
ORB_CHECK_OFFSET(tInterfacePayTransaction, TipExtTransactionInfo, 336);
ORB_CHECK_OFFSET(tInterfacePayTransaction, EncashmentValue, 592);
ORB_CHECK_OFFSET(tInterfacePayTransaction, EncashmentExtTransactionInfo, 600);
#else
// 16 bytes more than on 32-bit: Handle and ActualInfoHandler grow by 4 each and the two-pointer
// DoneHandler by 8. The offsets below therefore run 4 ahead up to DoneHandler and 12 ahead for
// DllManVersion and ActualInfoHandler, then 16 for UseCount.
static_assert(sizeof(tDLLInfo) == 572);
ORB_CHECK_OFFSET(tDLLInfo, RegisterParam, 8);
ORB_CHECK_OFFSET(tDLLInfo, DLLtype, 12);
ORB_CHECK_OFFSET(tDLLInfo, DLLVersion, 16);
ORB_CHECK_OFFSET(tDLLInfo, Name, 18);
ORB_CHECK_OFFSET(tDLLInfo, Path, 146);
ORB_CHECK_OFFSET(tDLLInfo, Reserved, 274);
ORB_CHECK_OFFSET(tDLLInfo, FileDateTime, 276);
ORB_CHECK_OFFSET(tDLLInfo, Description, 284);
ORB_CHECK_OFFSET(tDLLInfo, DoneHandler, 540);
ORB_CHECK_OFFSET(tDLLInfo, DllManVersion, 556);
ORB_CHECK_OFFSET(tDLLInfo, ActualInfoHandler, 560);
ORB_CHECK_OFFSET(tDLLInfo, UseCount, 568);
static_assert(sizeof(tDoneHandler) == 16);
// Three pointers wider than on 32-bit.
static_assert(sizeof(tInterfaceOpInfo) == 52);
// Four pointers wider.
static_assert(sizeof(tInterfaceOnErrorInfo) == 40);
// Three pointers wider.
static_assert(sizeof(tInterfacePrintInfo) == 52);
// Nine pointers wider.
static_assert(sizeof(tInterfaceCheckInfo) == 97);
// Eight pointers wider.
static_assert(sizeof(tInterfacePayTransaction) == 888);
#endif
