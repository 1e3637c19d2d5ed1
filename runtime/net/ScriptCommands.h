#pragma once
// Script commands of the network, all under "http":
//   http hold URLPART      answers of requests whose address contains URLPART are kept back
//                          (and not waited for) until released: a late answer, or none
//   http drop URLPART      such requests end as a connection closed without an answer
//   http release URLPART   ends a hold or drop of URLPART; answers kept back arrive next tick
//   http get URL | http post URL [BODY] | http picture URL
//                          a stand-in caller: one request (a picture load for "picture"), each
//                          event it hears traced as "@httpprobe EVENT URL[: DETAIL]" (EVENT:
//                          status, complete, ioError). URL may start with "consent:" or
//                          "publisher:", which stand for the settings' consentUrl and publisherUrl.
namespace rt {

void registerNetScriptCommands();

}  // namespace rt
